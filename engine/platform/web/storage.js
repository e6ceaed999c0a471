// The browser build's lasting storage: owns it for the page's life, mounts
// IndexedDB behind /store before main() runs, copies changes back on request.
(function () {
  var folder = '/store';
  var state = { usable: false, busy: false, again: false, told: false };

  function refuse(why) {
    state.usable = false;
    if (state.told) return;
    state.told = true;
    var text = 'This browser does not keep saved progress (' + why + '); the game runs on without it.';
    if (Module.notice) Module.notice(text);
    else console.warn(text);
  }

  function copyOut() {
    state.busy = true;
    state.again = false;
    FS.syncfs(false, function (err) {
      state.busy = false;
      if (err) return refuse(String(err && err.message || err));
      if (state.again) copyOut();
    });
  }

  Module.zorvikaStorage = {
    sync: function () {
      if (!state.usable) return;
      if (state.busy) state.again = true;
      else copyOut();
    },
    usable: function () { return state.usable; },
    busy: function () { return state.busy || state.again; }
  };

  // One tab owns the store: a Web Lock held for the page's life. A second
  // tab reads nothing and starts nothing until the first one closes.
  function asOwner(go) {
    var locks = navigator.locks;
    if (!locks) return go();
    var name = 'zorvika-store:' + folder;
    addRunDependency('zorvika-owner');
    function owned() {
      go();
      removeRunDependency('zorvika-owner');
      return new Promise(function () {});  // never settles: the lock goes with the page
    }
    locks.request(name, { ifAvailable: true }, function (lock) {
      if (lock) return owned();
      if (Module.notice) Module.notice('The game is open in another tab; it starts here when that tab closes.');
      locks.request(name, function () {
        if (Module.clearNotice) Module.clearNotice();
        return owned();
      });
    });
  }

  Module.preRun = [].concat(Module.preRun || [], function () {
    asOwner(mount);
  });

  function mount() {
    FS.mkdir(folder);
    // Without IndexedDB the folder stays in memory (emscripten would abort).
    var idb = null;
    try { idb = typeof indexedDB != 'undefined' ? indexedDB : null; } catch (e) { idb = null; }
    if (!idb) return refuse('no IndexedDB');
    FS.mount(IDBFS, {}, folder);
    addRunDependency('zorvika-storage');
    FS.syncfs(true, function (err) {
      if (err) refuse(String(err && err.message || err));
      else state.usable = true;
      removeRunDependency('zorvika-storage');
    });
  }
})();
