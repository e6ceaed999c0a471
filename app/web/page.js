// The page around the browser build: the address becomes the command line
// (?script=TEXT, ?scriptfile=NAME, ?args=OPTIONS), every event line is kept
// in window.zorvikaEvents (and logged), notices show on the page, and a
// phone goes full screen in landscape at the first touch.
var Module = (function () {
  var params = new URLSearchParams(location.search);
  var scriptPath = '/tmp/script.txt';
  var args = (params.get('args') || '').trim().split(/\s+/).filter(Boolean);
  if (args.indexOf('--store') < 0) args.push('--store', '/store/prefs.db');
  var scriptText = params.get('script');
  var scriptFile = params.get('scriptfile');
  if (scriptText !== null || scriptFile) args.push('--script', scriptPath);
  window.zorvikaEvents = [];
  window.zorvikaErrors = [];
  var status = document.getElementById('status');
  var notice = document.getElementById('notice');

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

  return {
    arguments: args,
    canvas: document.getElementById('canvas'),
    preRun: [loadScript],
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
    setStatus: function (text) { status.textContent = text; },
    onRuntimeInitialized: function () { status.hidden = true; },
    onGameEnd: function (code) { window.zorvikaExit = code; },
    onAbort: function (what) { Module.notice('The game stopped: ' + what); }
  };
})();
