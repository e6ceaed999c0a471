// The page around the browser build: the address becomes the command line
// (?script=TEXT, ?scriptfile=NAME, ?args=OPTIONS, ?replayfile=NAME to watch a
// replay; ?crowd=N for the frame-rate benchmark; from another host only the
// look-and-feel options), every event line is kept in window.zorvikaEvents (and logged),
// a finished game's replay is offered as a download ("save replay"),
// notices show on the page, a phone goes full screen in landscape at the
// first touch, and the service worker keeps the page for offline starts.
var Module = (function () {
  var params = new URLSearchParams(location.search);
  var scriptPath = '/tmp/script.txt';
  var args = (params.get('args') || '').trim().split(/\s+/).filter(Boolean);
  // A link from anywhere but this machine (the tests' pages) may set only
  // how the game looks: no script, no file to write, no store write, no
  // player that plays. What it asked for besides is named in a notice.
  var local = /^(localhost|127\.0\.0\.1|\[::1\])$/.test(location.hostname);
  var looks = ['--fullscreen', '--orientation'];
  var refused = [];
  if (!local) {
    var kept = [];
    for (var i = 0; i < args.length; i++) {
      var end = i;  // an option and the words after it that are not options
      while (end + 1 < args.length && args[end + 1].indexOf('--') !== 0) end++;
      var name = args[i].split('=')[0];
      if (looks.indexOf(args[i]) >= 0) kept = kept.concat(args.slice(i, end + 1));
      else if (refused.indexOf(name) < 0) refused.push(name);
      i = end;
    }
    args = kept;
    ['script', 'scriptfile', 'replayfile', 'crowd'].forEach(function (p) {
      if (params.has(p)) refused.push('?' + p);
    });
  }
  if (args.indexOf('--store') < 0) args.push('--store', '/store/prefs.db');
  var scriptText = local ? params.get('script') : null;
  var scriptFile = local ? params.get('scriptfile') : null;
  if (scriptText !== null || scriptFile) args.push('--script', scriptPath);
  var replayPath = '/tmp/replay.rpl';
  var replayFile = local ? params.get('replayfile') : null;
  if (replayFile) args.push('--replay', replayPath);
  window.zorvikaEvents = [];
  window.zorvikaErrors = [];
  var status = document.getElementById('status');
  var notice = document.getElementById('notice');

  function loadReplay() {
    if (!replayFile) return;
    addRunDependency('zorvika-replay');
    fetch(replayFile).then(function (r) {
      if (!r.ok) throw new Error('HTTP ' + r.status);
      return r.arrayBuffer();
    }).then(function (bytes) {
      FS.writeFile(replayPath, new Uint8Array(bytes));
    }).catch(function (e) {
      Module.notice('Cannot load the replay ' + replayFile + ': ' + e.message);
    }).then(function () { removeRunDependency('zorvika-replay'); });
  }

  var saveReplay = document.getElementById('save-replay');
  var replayUrl = null;

  function loadScript() {
    if (scriptText !== null) return FS.writeFile(scriptPath, scriptText);
    if (!scriptFile) return;
    addRunDependency('zorvika-script');
    fetch(scriptFile).then(function (r) {
      if (!r.ok) throw new Error('HTTP ' + r.status);
      return r.text();
    }).then(function (text) {
      FS.writeFile(scriptPath, text);
    }, function (e) {
      Module.notice('Cannot load the script ' + scriptFile + ': ' + e.message);
    }).then(function () { removeRunDependency('zorvika-script'); });
  }

  function fullScreenOnTouch() {
    window.addEventListener('touchend', function once() {
      window.removeEventListener('touchend', once);
      var el = document.documentElement;
      var go = el.requestFullscreen ? el.requestFullscreen() : null;
      if (go && go.then) go.then(function () {
        if (screen.orientation && screen.orientation.lock) return screen.orientation.lock('landscape');
      }).catch(function () {});
    });
  }
  fullScreenOnTouch();

  function start() {
    var game = document.createElement('script');
    game.src = 'zorvika.js';
    game.async = true;
    document.body.appendChild(game);
  }

  // The game loads once the page knows its build: a newer one that the
  // service worker has cached whole takes over first, before any old file
  // loads. Without a worker (a plain-http address other than this machine)
  // the game still runs, online only.
  function startCurrentBuild() {
    var workers = navigator.serviceWorker;
    if (!workers || !window.isSecureContext) return start();
    // getRegistration, not register: it answers at once, while register
    // would wait for an update of the worker that this visit may have begun.
    workers.getRegistration().then(function (registration) {
      if (registration && registration.waiting && workers.controller) {
        workers.addEventListener('controllerchange', function () { location.reload(); });
        registration.waiting.postMessage('take-over');
        return;
      }
      start();
      return workers.register('sw.js');
    }).catch(function (e) {
      console.warn('no offline copy of the page: ' + e.message);
      if (!document.querySelector('script[src="zorvika.js"]')) start();
    });
  }
  startCurrentBuild();

  return {
    arguments: args,
    crowd: local ? parseInt(params.get('crowd') || '0', 10) || 0 : 0,  // the frame-rate benchmark's live balls
    canvas: document.getElementById('canvas'),
    preRun: [loadScript, loadReplay],
    print: function (line) {
      window.zorvikaEvents.push(line);
      console.log(line);
    },
    printErr: function (line) {
      window.zorvikaErrors.push(line);
      console.warn(line);
    },
    notices: [],
    notice: function (text) {
      Module.notices.push(text);
      notice.textContent = text;
      notice.hidden = false;
    },
    clearNotice: function () { notice.hidden = true; },
    setStatus: function (text) { status.textContent = text; },
    onRuntimeInitialized: function () {
      status.hidden = true;
      if (refused.length) Module.notice('A link may only change how the game looks; ignored in a link: ' + refused.join(', '));
    },
    onGameEnd: function (code) { window.zorvikaExit = code; },
    // A game just ended (its results or its success shown): its replay, until the map is left.
    replayReady: function (bytes, map) {
      if (replayUrl) URL.revokeObjectURL(replayUrl);
      Module.lastReplay = bytes.slice();
      replayUrl = URL.createObjectURL(new Blob([Module.lastReplay], { type: 'application/octet-stream' }));
      saveReplay.href = replayUrl;
      saveReplay.download = 'zorvika-' + map + '-' + new Date().toISOString().replace(/[:.]/g, '-') + '.rpl';
      saveReplay.hidden = false;
    },
    replayGone: function () { saveReplay.hidden = true; },
    // Milliseconds from navigation to the first frame the game drew.
    onFirstFrame: function () { Module.firstFrameMs = performance.now(); },
    onAbort: function (what) { Module.notice('The game stopped: ' + what); }
  };
})();
