// How the page starts the game, in one place (docs/web.md tells it whole). Emscripten builds
// quorvalen.js with this file at its head; its link (packaging/web/CMakeLists.txt) keeps main() from
// running by itself (-sINVOKE_RUN=0) and lets the page call it (ccall). The page
// (packaging/web/quorvalen_page.js) loads quorvalen.js, and then:
// 1. Before main() can run, the game's folder is made and it becomes the current folder: /quorvalen
//    holds the data files the page preloads, the sounds arrive packed and are unpacked there (by
//    platform/web/unpack_sounds.cpp, in C++), and the high score lives in the browser's IndexedDB,
//    mounted at /scores, so that a reload or a closed tab keeps it. The game reaches it through a
//    link in its folder, as an installed game on Linux reaches its data (IndexedDB keeps files and
//    folders, not links, and the data stays out of it). The game's save ends with an fsync, which
//    under ASYNCIFY writes the mount to IndexedDB before the game goes on: the score is kept from
//    the moment the game has saved it, with no timer.
// 2. When the player asks (a browser lets sound start only after a gesture), the page calls
//    Module.startGame(), which runs main() and resolves to its exit status once the game has ended.
// 3. The theme is made by the page (packaging/web/theme_making.js), and the game never waits for
//    it. Made before the game starts, it is written into the game's folder and read as every data
//    file. Else the game starts with the theme still arriving (platform/arriving_sounds.h): its
//    music is silent but keeps its place, and once the theme is made it is written there, read by
//    the game as every sound file and heard from where the music stands
//    (platform/web/arriving_theme.cpp). A theme that does not read stops the game with the page's
//    one sentence, as a damaged data file does.
Module['preRun'] = [].concat(Module['preRun'] || [], function makeGameFolder() {
  FS.createPath('/', 'quorvalen', true, true);
  FS.mkdir('/scores');
  FS.symlink('/scores/hiscr.dat', '/quorvalen/hiscr.dat');
  FS.chdir('/quorvalen');
  // The game plays on without it, its score kept in memory. Emscripten's fsync reports a refused
  // write to IndexedDB as done, so this is where the player learns of it.
  const notKept = 'quorvalen: this browser keeps no data for the page, so the best score is not kept';
  // A browser may have no IndexedDB at all (one with it turned off), where Emscripten's IDBFS would
  // stop the whole game.
  if (typeof indexedDB === 'undefined') {
    err(notKept);
  } else {
    FS.mount(IDBFS, {}, '/scores');
    addRunDependency('scores');
    FS.syncfs(true, function (error) {
      if (error) err(notKept);
      removeRunDependency('scores');
    });
  }
  addOnPreMain(function unpackSounds() {
    const fault = Module['_quorvalenUnpackSounds']();
    if (fault) throw new Error(UTF8ToString(fault));
  });
});

Module['startGame'] = function () {
  let started = false;
  Module['themeStillArriving'] = true;
  window['quorvalenTheme']['take'](function (theme) {
    FS.writeFile('/quorvalen/theme.sgt', theme);
    Module['themeStillArriving'] = false;
    if (!started) return;
    const fault = Module['_quorvalenThemeArrived']();
    if (fault) abort(UTF8ToString(fault));
  });
  started = true;
  return Module['ccall']('main', 'number', [], [], {async: true});
};
