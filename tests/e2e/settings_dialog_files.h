// The files the settings dialog's end-to-end tests write and read: whole files as bytes, and a
// settings file of every key.
#pragma once

#include <fstream>
#include <iterator>
#include <string>

namespace settings_dialog {

inline constexpr const char* kTitle = "Pictalune Version2.2";

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Every key, in the order the dialog writes them, so a save changes values in place.
inline std::string Settings(const std::string& filez, const std::string& random, const std::string& zoomLevel) {
  return "[General]\nFilez=" + filez + "\nRandom=" + random +
         "\nMaximize=False\nShrink=True\nZoomEffect=True\nZooming=True\nZoomLevel=" + zoomLevel +
         "\nFixedTime=False\nFixedTimeCount=50\nMargin=False\nTopMargin=16\nLeftMargin=16\nBottomMargin=16\n"
         "RightMargin=16\n";
}

}  // namespace settings_dialog
