// The game's folder in the page, made before the game starts and before its archive is read:
// /quorvalen holds the data files the page preloads, and is the game's current folder; the sounds
// arrive packed, and are unpacked there before the game's main() runs. The high score lives in the
// browser's IndexedDB, mounted at /scores, so that a reload or a closed tab keeps it; the game
// reaches it through a link in its folder, as an installed game on Linux reaches its data (IndexedDB
// keeps files and folders, not links, and the data stays out of it). The game's save ends with an
// fsync, which under ASYNCIFY writes the mount to IndexedDB before the game goes on: the score is
// kept from the moment the game has saved it, with no timer.
Module['preRun'] = [].concat(Module['preRun'] || [], function makeGameFolder() {
  FS.createPath('/', 'quorvalen', true, true);
  FS.mkdir('/scores');
  FS.mount(IDBFS, {}, '/scores');
  FS.symlink('/scores/hiscr.dat', '/quorvalen/hiscr.dat');
  FS.chdir('/quorvalen');
  addRunDependency('scores');
  FS.syncfs(true, function (error) {
    // The game plays on without it. Emscripten's fsync reports a refused write to IndexedDB as done,
    // so this is where the player learns of it.
    if (error) err('quorvalen: this browser keeps no data for the page, so the best score is not kept');
    removeRunDependency('scores');
  });
  addOnPreMain(function unpackSounds() {
    const fault = Module['_quorvalenUnpackSounds']();
    if (fault) throw new Error(UTF8ToString(fault));
  });
});
