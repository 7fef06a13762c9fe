// The text --help prints.
#pragma once

const char* UsageText();
