#pragma once
// Where the program finds its content (data/) when --content is not given, and its modules.
#include <string>

// The content directory for the running program: <prefix>/share/ringfall beside an installed
// <prefix>/bin/ringfall, or the source tree's data/ for the program in its build directory.
// Empty when neither applies (the caller reports it). Main thread, at start-up.
std::string DefaultContentDir();
// The rasterised interface pictures for content in contentDir: "" (the build's own, which the
// window knows) for the source tree's data/, else contentDir/art where the install puts them.
std::string ArtDirFor(const std::string& contentDir);
// The balancing report's charts' module: ringfall-plot.so beside the program in its build
// directory, or <prefix>/<libdir>/ringfall/ringfall-plot.so beside an installed program. Empty when
// the file is not there. Never a path from the environment: the module is code the program runs.
std::string PlotModulePath();
