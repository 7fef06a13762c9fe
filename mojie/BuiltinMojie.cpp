// The built-in pictures, as code page 932 bytes (the comments show what they draw).
#include "mojie/BuiltinMojie.h"

namespace {

constexpr char kPictureA[] =
    "\x81\x40\x20\x81\x6A\x81\x6A\x20\n"  // 　 ）） 
    "\x84\xA1\x84\x9F\x84\xA2\xAF\x20\n"  // ┌─┐ｯ 
    "\x84\xA0\x92\x83\x84\xA0\xC9\x20\n"  // │茶│ﾉ 
    "\x84\xA4\x84\x9F\x84\xA3\x20\n";     // └─┘ 

constexpr char kPictureB[] =
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x99\x81\x40\x81\x9B\x20\n"  // 　　　　☆　○ 
    "\x81\x40\x81\x40\x20\x81\x5E\x81\x5F\x81\x40\x20\n"              // 　　 ／＼　 
    "\x81\x40\x20\x81\x5E\x8E\x52\x81\x5F\x20\x2C\x2C\x2C\x20\n"      // 　 ／山＼ ,,, 
    "\x81\x60\x81\x60\x81\x60\x81\x60\x81\x60\x81\x60\x20\n";         // ～～～～～～ 

}  // namespace

CString BuiltinMojieA() { return CString(kPictureA, static_cast<int>(sizeof kPictureA - 1)); }
CString BuiltinMojieB() { return CString(kPictureB, static_cast<int>(sizeof kPictureB - 1)); }
