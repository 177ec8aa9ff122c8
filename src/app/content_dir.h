#pragma once
// Where the program finds its content (data/) when --content is not given.
#include <string>

// The content directory for the running program: <prefix>/share/ringfall beside an installed
// <prefix>/bin/ringfall, or the source tree's data/ for the program in its build directory.
// Empty when neither applies (the caller reports it). Main thread, at start-up.
std::string DefaultContentDir();
// The rasterised interface pictures for content in contentDir: "" (the build's own, which the
// window knows) for the source tree's data/, else contentDir/art where the install puts them.
std::string ArtDirFor(const std::string& contentDir);
