# Fails when a file includes a library's headers outside the folder that owns that library:
# Xlib only in framework/drivers/x11, GTK only in framework/drivers/gtk, FreeType, fontconfig and
# iconv only in framework/text. Run as: cmake -DROOT=<source dir> -P PlatformHeaders.cmake
cmake_minimum_required(VERSION 3.20)
set(owners
  "X11/|framework/drivers/x11/"
  "gtk/|framework/drivers/gtk/"
  "gdk/|framework/drivers/gtk/"
  "glib|framework/drivers/gtk/"
  "ft2build.h|framework/text/"
  "freetype|framework/text/"
  "fontconfig/|framework/text/"
  "iconv.h|framework/text/")
# CFile's file titles still convert with iconv in framework/core; it goes once core has a way to
# reach framework/text's conversion.
set(known "framework/core/CFile.cpp|iconv.h")

set(bad)
foreach(dir framework app settings mojie saver dialog res)
  file(GLOB_RECURSE files RELATIVE ${ROOT} ${ROOT}/${dir}/*.h ${ROOT}/${dir}/*.cpp)
  foreach(f IN LISTS files)
    file(STRINGS ${ROOT}/${f} includes REGEX "^[ \t]*#[ \t]*include[ \t]*<")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*<([^>]*)>.*" "\\1" header "${line}")
      foreach(pair IN LISTS owners)
        string(REPLACE "|" ";" pair "${pair}")
        list(GET pair 0 prefix)
        list(GET pair 1 owner)
        string(FIND "${header}" "${prefix}" at)
        if(at EQUAL 0)
          string(FIND "${f}" "${owner}" inside)
          if(NOT inside EQUAL 0 AND NOT "${f}|${prefix}" IN_LIST known)
            list(APPEND bad "${f}: <${header}> belongs in ${owner}")
          endif()
        endif()
      endforeach()
    endforeach()
  endforeach()
endforeach()
if(bad)
  list(JOIN bad "\n" text)
  message(FATAL_ERROR "Library headers outside their folder:\n${text}")
endif()
