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
  return Module['ccall']('main', 'number', [], [], {async: true});
};
