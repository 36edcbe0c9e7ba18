// The page around the game: the second asset package, the loading note, the advert bridge,
// and what the game tells the page.
(function () {
  'use strict';
  var note = document.getElementById('note');
  function say(text, veil) { note.textContent = text || ''; note.className = text ? (veil ? 'on ended' : 'on') : ''; }

  // Nothing over the canvas reacts as a web page would.
  ['contextmenu', 'gesturestart', 'gesturechange', 'selectstart', 'dragstart'].forEach(function (type) {
    document.addEventListener(type, function (e) { e.preventDefault(); }, { passive: false });
  });
  document.addEventListener('touchmove', function (e) { e.preventDefault(); }, { passive: false });

  function addScript(src) {
    var s = document.createElement('script');
    s.src = src;
    document.body.appendChild(s);
  }
  var restLoading = false;
  function loadRest() {
    if (restLoading) return;
    restLoading = true;
    addScript('rest.js');
  }
  var Module = window.Module = window.Module || {};
  Module.canvas = document.getElementById('canvas');
  Module.print = function (t) { console.log(t); };
  Module.printErr = function (t) { console.warn(t); };
  Module.preRun = Module.preRun || [];
  // The menu's package downloads while the game starts and its launch screen shows; it is
  // unpacked once both are done (a package script run before the game's start would hold
  // the start back until its data is in).
  var menuData = fetch('menu.data').then(function (r) {
    if (!r.ok) throw new Error('menu.data: ' + r.status);
    return r.arrayBuffer();
  });
  var gameStarted = new Promise(function (resolve) { Module.onGameStarted = resolve; });
  Promise.all([menuData, gameStarted]).then(function (got) {
    var data = got[0];
    Module.getPreloadedPackage = function (name) { return /menu\.data$/.test(name) ? data : null; };
    addScript('menu.js');
  }, function (e) {
    console.error('page: ' + e.message + '; fetching it again');
    gameStarted.then(function () { addScript('menu.js'); });
  });

  // The advert bridge. A publisher wires it before this page's scripts run:
  //   window.MahjongDriftAds = { units: { banner: 'id', interstitial: 'id' },
  //     request(format, unitId, { keywords, childDirected }) {...}, show(format) {...}, hide(format) {...} };
  // and answers with MahjongDriftAds.emit(format, event, message), event one of 'loaded',
  // 'failed', 'opening', 'closed', 'leaving'. Unwired, the game draws no advert.
  var ads = window.MahjongDriftAds = window.MahjongDriftAds || {};
  ads.emit = function (format, event, message) {
    if (!Module.ccall) return;
    Module.ccall('md_web_ad_event', null, ['string', 'string', 'string'], [String(format), String(event), String(message || '')]);
  };

  // What the game tells the page.
  Module.onGameEvent = function (name, value) {
    if (name === 'started') Module.onGameStarted();
    else if (name === 'load-rest') loadRest();
    else if (name === 'loading') say(value ? 'Loading\u2026' : '');
    else if (name === 'no-webgl') say('This browser cannot show the game (it needs WebGL 2).');
    else if (name === 'exit') {
      window.mdExitStatus = value;
      // A page cannot close itself: the game has ended (Escape on the menu), so the next
      // touch or click starts it again.
      if (!Module.mdScripted) {
        say('Tap to play again', true);
        document.addEventListener('pointerup', function () { location.reload(); }, { once: true });
      }
    }
    var listeners = Module.gameEventListeners || [];
    for (var i = 0; i < listeners.length; ++i) listeners[i](name, value);
  };
})();
