// The browser build's lasting storage: owns it for the page's life, mounts
// IndexedDB behind /store before main() runs, copies changes back on request
// and when the page is hidden, and keeps copying until one lands.
(function () {
  var folder = '/store';
  // A copy of a few kilobytes takes milliseconds; one without an answer for
  // this long will not bring one (a full disk can leave it hanging for good).
  var kCopyTimeoutMs = 5000;
  var kRetryMs = 3000;
  var state = { usable: false, busy: false, again: false, told: false, failing: false, generation: 0 };

  function refuse(why) {
    state.usable = false;
    if (state.told) return;
    state.told = true;
    var text = 'This browser does not keep saved progress (' + why + '); the game runs on without it.';
    if (Module.notice) Module.notice(text);
    else console.warn(text);
  }

  function copyOut() {
    var generation = ++state.generation;
    state.busy = true;
    state.again = false;
    var timer = setTimeout(function () {
      finished(generation, 'no answer in ' + kCopyTimeoutMs / 1000 + ' s');
    }, kCopyTimeoutMs);
    FS.syncfs(false, function (err) {
      clearTimeout(timer);
      finished(generation, err ? String(err && err.message || err) : null);
    });
  }

  // A stalled copy that answers after its time-out is ignored: a newer one runs.
  function finished(generation, error) {
    if (generation !== state.generation || !state.busy) return;
    state.busy = false;
    if (error) return waitAndRetry(error);
    state.failing = false;
    if (state.again) copyOut();
  }

  // The changes stay to be copied; the player is told once, in the game, as
  // on a desktop's full disk.
  function waitAndRetry(error) {
    state.again = true;
    if (!state.failing) {
      state.failing = true;
      console.warn('saved progress waits: the browser did not keep it (' + error + '); trying again');
      if (Module._zorvika_storage_waits) Module._zorvika_storage_waits();
    }
    setTimeout(function () {
      if (!state.busy && state.again) copyOut();
    }, kRetryMs);
  }

  function sync() {
    if (!state.usable) return;
    if (state.busy) state.again = true;
    else copyOut();
  }

  Module.zorvikaStorage = {
    sync: sync,
    usable: function () { return state.usable; },
    busy: function () { return state.busy || state.again; }
  };

  // A tab may be closed or frozen without another frame: what it holds goes now.
  window.addEventListener('pagehide', sync);
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') sync();
  });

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

  // The names the page's storage may hold: the store's and the games file's
  // (std::filesystem's replace_extension(".games.db")), with their companions.
  function keptNames() {
    var args = Module.arguments || [];
    var at = args.indexOf('--store');
    var store = at >= 0 && at + 1 < args.length ? args[at + 1] : folder + '/prefs.db';
    var name = store.slice(store.lastIndexOf('/') + 1);
    var dot = name.lastIndexOf('.');
    var games = (dot > 0 ? name.slice(0, dot) : name) + '.games.db';
    var kept = [];
    [name, games].forEach(function (n) {
      ['', '-journal', '-wal', '-shm'].forEach(function (side) { kept.push(n + side); });
    });
    kept.push(name + '.lock');
    return kept;
  }

  // Anything else (an old events file, say) would be loaded at every start.
  function prune() {
    var kept = keptNames(), removed = false;
    FS.readdir(folder).forEach(function (entry) {
      if (entry === '.' || entry === '..' || kept.indexOf(entry) >= 0) return;
      var path = folder + '/' + entry;
      try {
        if (FS.isDir(FS.stat(path).mode)) return;
        FS.unlink(path);
        removed = true;
      } catch (e) {}
    });
    if (removed) copyOut();
  }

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
      else {
        state.usable = true;
        prune();
      }
      removeRunDependency('zorvika-storage');
    });
  }
})();
