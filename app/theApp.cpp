// The program's one application object, which the framework's entry point runs.
#include "app/SaverApp.h"

CSaverApp theApp;
