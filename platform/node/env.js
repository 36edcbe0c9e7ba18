// Under Node the game sees the real environment, as the desktop game does (MD_AD_PLACEHOLDERS
// and the like): emscripten otherwise hands the program an environment of its own making.
Module['preRun'] = [].concat(Module['preRun'] || [], [function () { Object.assign(ENV, process.env); }]);
