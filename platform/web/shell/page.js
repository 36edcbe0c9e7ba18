// The page around the game: the player's language, the asset packages and the progress
// of what is still to come, the pictures decoded by the browser, the loading note, the screen
// kept awake in a level, the offline copy and its new versions, the advert bridge, and what
// the game tells the page.
(function () {
  'use strict';
  var params = new URLSearchParams(location.search);
  // Bytes of each file before the menu (and of the later packages), filled in at build time.
  var SIZES = @SIZES@;
  var note = document.getElementById('note');
  var splash = document.getElementById('splash');
  var bar = document.getElementById('bar');
  function say(text, veil) { note.textContent = text || ''; note.className = text ? (veil ? 'on ended' : 'on') : ''; }

  // The page's own few words (the splash, the loading and update notes, and the page shown
  // when the browser cannot draw the game), in the first of the player's languages the game
  // speaks; the game's own texts come from its catalogue.
  var PAGE_LANGUAGES = [
    [/^(zh.*[-_](tw|hk|mo|hant)|chinesetraditional)/i, 'zh-TW'], [/^(zh|chinese)/i, 'zh-CN'], [/^(ja|japanese)/i, 'ja'],
    [/^(ko|korean)/i, 'ko'], [/^(es|spanish)/i, 'es'], [/^(pt|portuguese)/i, 'pt-BR'], [/^(fr|french)/i, 'fr'],
    [/^(de|german)/i, 'de'], [/^(it|italian)/i, 'it'], [/^(ru|russian)/i, 'ru'], [/^(tr|turkish)/i, 'tr'],
    [/^(en|english)/i, 'en']];
  var lang = 'en';
  var asked = [params.get('lang') || ''].concat(navigator.languages || [navigator.language || '']);
  pick: for (var a = 0; a < asked.length; a++)
    for (var p = 0; p < PAGE_LANGUAGES.length; p++)
      if (PAGE_LANGUAGES[p][0].test(asked[a])) { lang = PAGE_LANGUAGES[p][1]; break pick; }
  var ALL_WORDS = {
    en: { name: 'Mahjong Drift', tagline: 'tiles adrift in three dimensions', loading: 'Loading\u2026',
      again: 'Tap to play again', update: 'A new version is ready', restart: 'Restart',
      sorryTitle: 'This browser cannot show the game',
      sorry: 'The game draws its tiles with the graphics of your device, which this browser does not offer. ' +
        'Update the browser, or open the game in another one. If it is up to date, turn hardware acceleration ' +
        'on in its settings (often under System), then open this page again.' },
    'zh-CN': { name: '麻将漂流', tagline: '立体麻将消除', loading: '加载中…', again: '轻触重新开始', update: '新版本已就绪',
      restart: '重新启动', sorryTitle: '此浏览器无法显示游戏',
      sorry: '游戏需要设备的图形功能来绘制麻将牌，而此浏览器未提供。请更新浏览器，或换一个浏览器打开。' +
        '如已是最新版本，请在其设置（常在“系统”中）里打开硬件加速，然后重新打开此页。' },
    'zh-TW': { name: '麻將漂流', tagline: '立體麻將消除', loading: '載入中…', again: '輕觸重新開始', update: '新版本已就緒',
      restart: '重新啟動', sorryTitle: '此瀏覽器無法顯示遊戲',
      sorry: '遊戲需要裝置的圖形功能來繪製麻將牌，而此瀏覽器未提供。請更新瀏覽器，或換一個瀏覽器開啟。' +
        '如已是最新版本，請在其設定（常在「系統」中）裡開啟硬體加速，然後重新開啟此頁。' },
    ja: { tagline: '立体空間にただよう牌', loading: '読み込み中…', again: 'タップしてもう一度', update: '新しいバージョンがあります',
      restart: '再起動', sorryTitle: 'このブラウザではゲームを表示できません',
      sorry: 'このゲームは端末のグラフィック機能で牌を描きますが、このブラウザはそれに対応していません。' +
        'ブラウザを更新するか、別のブラウザで開いてください。最新版の場合は、設定（多くは「システム」）で' +
        'ハードウェアアクセラレーションをオンにしてから、このページを開き直してください。' },
    ko: { tagline: '3차원 공간을 떠다니는 패', loading: '불러오는 중…', again: '눌러서 다시 하기', update: '새 버전이 준비되었습니다',
      restart: '다시 시작', sorryTitle: '이 브라우저에서는 게임을 표시할 수 없습니다',
      sorry: '이 게임은 기기의 그래픽 기능으로 패를 그리는데, 이 브라우저는 이를 지원하지 않습니다. ' +
        '브라우저를 업데이트하거나 다른 브라우저에서 여세요. 최신 버전이라면 설정(보통 ‘시스템’)에서 ' +
        '하드웨어 가속을 켠 뒤 이 페이지를 다시 여세요.' },
    es: { tagline: 'fichas a la deriva en tres dimensiones', loading: 'Cargando…', again: 'Toca para volver a jugar',
      update: 'Hay una nueva versión', restart: 'Reiniciar', sorryTitle: 'Este navegador no puede mostrar el juego',
      sorry: 'El juego dibuja sus fichas con los gráficos de tu dispositivo, y este navegador no los ofrece. ' +
        'Actualiza el navegador o abre el juego en otro. Si ya está actualizado, activa la aceleración por ' +
        'hardware en su configuración (suele estar en Sistema) y vuelve a abrir esta página.' },
    'pt-BR': { tagline: 'peças à deriva em três dimensões', loading: 'Carregando…', again: 'Toque para jogar de novo',
      update: 'Uma nova versão está pronta', restart: 'Reiniciar', sorryTitle: 'Este navegador não consegue mostrar o jogo',
      sorry: 'O jogo desenha as peças com os gráficos do seu aparelho, que este navegador não oferece. ' +
        'Atualize o navegador ou abra o jogo em outro. Se ele já estiver atualizado, ative a aceleração de ' +
        'hardware nas configurações (geralmente em Sistema) e abra esta página de novo.' },
    fr: { tagline: 'des tuiles à la dérive en trois dimensions', loading: 'Chargement…', again: 'Touchez pour rejouer',
      update: 'Une nouvelle version est prête', restart: 'Redémarrer', sorryTitle: 'Ce navigateur ne peut pas afficher le jeu',
      sorry: 'Le jeu dessine ses tuiles avec les graphismes de votre appareil, que ce navigateur n\'offre pas. ' +
        'Mettez le navigateur à jour ou ouvrez le jeu dans un autre. S\'il est à jour, activez l\'accélération ' +
        'matérielle dans ses paramètres (souvent sous Système), puis rouvrez cette page.' },
    de: { tagline: 'Steine, die durch drei Dimensionen treiben', loading: 'Wird geladen…', again: 'Tippen, um noch mal zu spielen',
      update: 'Eine neue Version ist bereit', restart: 'Neu starten', sorryTitle: 'Dieser Browser kann das Spiel nicht anzeigen',
      sorry: 'Das Spiel zeichnet seine Steine mit der Grafik deines Geräts, die dieser Browser nicht anbietet. ' +
        'Aktualisiere den Browser oder öffne das Spiel in einem anderen. Ist er aktuell, schalte in seinen ' +
        'Einstellungen (oft unter System) die Hardwarebeschleunigung ein und öffne diese Seite erneut.' },
    it: { tagline: 'tessere alla deriva in tre dimensioni', loading: 'Caricamento…', again: 'Tocca per giocare ancora',
      update: 'È pronta una nuova versione', restart: 'Riavvia', sorryTitle: 'Questo browser non può mostrare il gioco',
      sorry: 'Il gioco disegna le tessere con la grafica del tuo dispositivo, che questo browser non offre. ' +
        'Aggiorna il browser o apri il gioco in un altro. Se è già aggiornato, attiva l\'accelerazione hardware ' +
        'nelle sue impostazioni (spesso in Sistema), poi riapri questa pagina.' },
    ru: { tagline: 'фишки, парящие в трёх измерениях', loading: 'Загрузка…', again: 'Коснитесь, чтобы сыграть снова',
      update: 'Готова новая версия', restart: 'Перезапустить', sorryTitle: 'Этот браузер не может показать игру',
      sorry: 'Игра рисует фишки средствами графики вашего устройства, а этот браузер их не поддерживает. ' +
        'Обновите браузер или откройте игру в другом. Если он уже обновлён, включите аппаратное ускорение ' +
        'в его настройках (обычно в разделе «Система») и откройте эту страницу снова.' },
    tr: { tagline: 'üç boyutta süzülen taşlar', loading: 'Yükleniyor…', again: 'Yeniden oynamak için dokun',
      update: 'Yeni bir sürüm hazır', restart: 'Yeniden başlat', sorryTitle: 'Bu tarayıcı oyunu gösteremiyor',
      sorry: 'Oyun taşlarını cihazının grafik özellikleriyle çizer; bu tarayıcı bunları sunmuyor. Tarayıcıyı ' +
        'güncelle ya da oyunu başka bir tarayıcıda aç. Güncelse, ayarlarından (çoğunlukla Sistem altında) ' +
        'donanım hızlandırmayı aç ve bu sayfayı yeniden aç.' },
  };
  var WORDS = ALL_WORDS[lang];
  for (var k in ALL_WORDS.en) if (!WORDS[k]) WORDS[k] = ALL_WORDS.en[k];
  document.documentElement.lang = lang;
  // The letters the game will need, as it settles its language: the menu's choice (the game
  // notes its letters under LETTERS_KEY when it differs from the page's guess, and opens the
  // page again), else the first of the player's languages the game speaks.
  var LETTERS_KEY = 'mahjong-drift-letters';
  var letters = null;
  try { letters = window.localStorage.getItem(LETTERS_KEY); } catch (e) { /* none kept */ }
  if (!/^(en|zh|zh_TW|ja|ko)$/.test(letters || ''))
    letters = { 'zh-CN': 'zh', 'zh-TW': 'zh_TW', ja: 'ja', ko: 'ko' }[lang] || 'en';
  splash.querySelector('.name').textContent = WORDS.name;
  splash.querySelector('.tagline').textContent = WORDS.tagline;

  // Nothing over the canvas reacts as a web page would.
  ['contextmenu', 'gesturestart', 'gesturechange', 'selectstart', 'dragstart', 'dblclick'].forEach(function (type) {
    document.addEventListener(type, function (e) { e.preventDefault(); }, { passive: false });
  });
  document.addEventListener('touchmove', function (e) { e.preventDefault(); }, { passive: false });

  // ---- progress: the bytes still to come before the menu, then those of a level's art ----

  var progress = { got: {}, want: {}, files: [] };
  function track(files) {
    progress.files = files;
    show();
  }
  function show() {
    var got = 0, want = 0;
    progress.files.forEach(function (f) { got += Math.min(progress.got[f] || 0, SIZES[f] || 0); want += SIZES[f] || 0; });
    var share = want ? got / want : 0;
    bar.firstChild.style.width = (2 + 98 * share).toFixed(1) + '%';
  }
  function counted(file, bytes) { progress.got[file] = (progress.got[file] || 0) + bytes; show(); }

  // A file's bytes, counted as they arrive. One whose connection breaks is fetched again.
  function fetchBytes(file, tries) {
    tries = tries === undefined ? 3 : tries;
    return fetch(file).then(function (r) {
      if (!r.ok) throw new Error(file + ': ' + r.status);
      if (!r.body || !r.body.getReader) return r.arrayBuffer().then(function (b) { counted(file, b.byteLength); return b; });
      var reader = r.body.getReader(), parts = [], length = 0;
      function pump() {
        return reader.read().then(function (step) {
          if (step.done) return;
          parts.push(step.value);
          length += step.value.length;
          counted(file, step.value.length);
          return pump();
        });
      }
      return pump().then(function () {
        var all = new Uint8Array(length), at = 0;
        parts.forEach(function (p) { all.set(p, at); at += p.length; });
        return all.buffer;
      });
    }).catch(function (e) {
      progress.got[file] = 0;
      if (tries <= 1) throw e;
      console.warn('page: ' + e.message + '; fetching it again');
      return new Promise(function (r) { setTimeout(r, 1000); }).then(function () { return fetchBytes(file, tries - 1); });
    });
  }

  // ---- packages: fetched in the order the game needs them, unpacked under /assets ----

  var Module = window.Module = window.Module || {};
  Module.letters = letters;
  Module.canvas = document.getElementById('canvas');
  Module.print = function (t) { console.log(t); };
  Module.printErr = function (t) { console.warn(t); };
  Module.preRun = Module.preRun || [];

  var fetching = {};
  function fetchPackage(name) {
    if (!fetching[name]) fetching[name] = fetchBytes(name + '.data');
    return fetching[name];
  }

  // A picture the browser decodes itself (WebP), as the pixels the game reads.
  function decodePicture(bytes) {
    var blob = new Blob([bytes], { type: 'image/webp' });
    return createImageBitmap(blob, { premultiplyAlpha: 'none', colorSpaceConversion: 'none' }).then(function (img) {
      var w = img.width, h = img.height;
      var c = typeof OffscreenCanvas !== 'undefined' ? new OffscreenCanvas(w, h) : document.createElement('canvas');
      c.width = w;
      c.height = h;
      var g = c.getContext('2d', { willReadFrequently: true });
      g.drawImage(img, 0, 0);
      var px = g.getImageData(0, 0, w, h).data;
      if (img.close) img.close();
      var out = new Uint8Array(12 + px.length);
      out.set([82, 71, 66, 65]);  // "RGBA"
      var dv = new DataView(out.buffer);
      dv.setUint32(4, w, true);
      dv.setUint32(8, h, true);
      out.set(px, 12);
      return out;
    });
  }

  // A package's files, [path, bytes], its pictures decoded as soon as it is in (while the
  // game may still be compiling).
  function open(buffer) {
    var indexLength = new DataView(buffer).getUint32(0, true);
    var index = JSON.parse(new TextDecoder().decode(new Uint8Array(buffer, 4, indexLength)));
    var at = 4 + indexLength;
    return Promise.all(index.map(function (entry) {
      var path = entry[0], bytes = new Uint8Array(buffer, at, entry[1]);
      at += entry[1];
      if (!/\.webp$/.test(path)) return [path, bytes];
      return decodePicture(bytes).then(function (px) { return [path.replace(/\.webp$/, '.rgba'), px]; });
    }));
  }
  function write(name, files) {
    var FS = Module.FS;
    files.forEach(function (f) {
      FS.mkdirTree(f[0].substring(0, f[0].lastIndexOf('/')));
      FS.writeFile(f[0], f[1]);
    });
    // The marker is written last: a scene that waits for the package opens only now.
    FS.writeFile('/assets/.' + name.replace(/-(en|zh|zh_TW|ja|ko)$/, '') + '-ready', '');
    if (Module._md_web_files_arrived) Module._md_web_files_arrived();
  }

  var gameStarted = new Promise(function (resolve) { Module.onGameStarted = resolve; });
  var loads = {};
  function load(name) {
    if (!loads[name])
      loads[name] = Promise.all([fetchPackage(name).then(open), gameStarted]).then(function (got) { write(name, got[0]); })
        .catch(function (e) { console.error('page: package ' + name + ': ' + e.message); });
    return loads[name];
  }

  var first = ['game.wasm', 'game.js', 'boot-' + letters + '.data', 'menu.data'];
  track(first);
  // The launch screen's title, the paths and the fonts: in before the game's main runs.
  var boot = fetchPackage('boot-' + letters);
  Module.preRun.push(function () {
    Module.addRunDependency('boot');
    boot.then(open).then(function (files) { write('boot-' + letters, files); }).catch(function (e) {
      console.error('page: package boot-' + letters + ': ' + e.message);
    }).then(function () { Module.removeRunDependency('boot'); });
  });
  // What the menu draws comes while the game compiles and its launch screen shows.
  var menu = load('menu');
  // The game itself, asked for at once (not once game.js has run) and compiled as it
  // arrives, its bytes counted on the way.
  var wasm = fetch('game.wasm');
  Module.instantiateWasm = function (imports, done) {
    wasm.then(function (r) {
      if (!r.ok) throw new Error('game.wasm: ' + r.status);
      var reader = r.body.getReader();
      var counting = new ReadableStream({
        pull: function (ctl) {
          return reader.read().then(function (step) {
            if (step.done) { ctl.close(); return; }
            counted('game.wasm', step.value.length);
            ctl.enqueue(step.value);
          });
        },
      });
      return WebAssembly.instantiateStreaming(new Response(counting, { headers: { 'Content-Type': 'application/wasm' } }), imports);
    }).then(function (out) { done(out.instance, out.module); }, function (e) {
      console.error('page: cannot start the game: ' + e.message);
    });
    return {};
  };
  var game = document.createElement('script');
  game.src = 'game.js';
  game.onload = function () { counted('game.js', SIZES['game.js'] || 0); };
  document.body.appendChild(game);

  // Once the menu is on screen: the level's art, then the sounds, then the offline copy,
  // which by then finds every file in the browser's cache.
  var later = null;
  function loadLater() {
    if (later) return later;
    later = load('level').then(function () { return load('sounds'); }).then(function () {
      setTimeout(registerWorker, 0);
    });
    return later;
  }
  // A package held back until something of it is drawn (the help's pictures): found by the
  // boot package's list of every file and its package.
  var packageOf = null;
  function wanted(file) {
    if (!packageOf) {
      packageOf = {};
      try {
        Module.FS.readFile('/assets/.files', { encoding: 'utf8' }).split('\n').forEach(function (line) {
          var tab = line.indexOf('\t');
          if (tab > 0) packageOf['/assets/' + line.substring(tab + 1).replace(/\.(webp|png)$/, '')] = line.substring(0, tab);
        });
      } catch (e) { /* no list: nothing is held back */ }
    }
    var name = packageOf[file.replace(/\.[a-z]+$/, '')];
    if (name && name.indexOf('boot-') !== 0) load(name);
  }

  // ---- the screen stays on while a level is played ----

  var scene = '', wakeLock = null;
  function keepAwake() {
    if (scene !== 'MainGame_UnderSea' || document.visibilityState !== 'visible' || wakeLock || !navigator.wakeLock) return;
    wakeLock = 'asking';
    navigator.wakeLock.request('screen').then(function (lock) {
      wakeLock = lock;
      lock.addEventListener('release', function () { if (wakeLock === lock) wakeLock = null; });
      if (scene !== 'MainGame_UnderSea') letSleep();
    }, function () { wakeLock = null; });
  }
  function letSleep() {
    if (wakeLock && wakeLock !== 'asking') wakeLock.release().catch(function () {});
    if (wakeLock !== 'asking') wakeLock = null;
  }
  // The browser lets the lock go when the page is hidden; it is asked for again on return.
  document.addEventListener('visibilitychange', keepAwake);

  // ---- the offline copy, and a new version offered to the player ----

  var update = document.getElementById('update');
  function offerRestart(worker) {
    var go = update.querySelector('.go');
    update.firstChild.textContent = WORDS.update + ' \u2014';
    go.textContent = WORDS.restart;
    update.className = 'on';
    update.querySelector('.later').onclick = function () { update.className = ''; };
    go.onclick = function () {
      go.disabled = true;
      // The game saves as when the page is left (a level in progress into its slot), and
      // the new version takes over once the save is durable.
      var saved = new Promise(function (resolve) {
        var before = Module.onLogLine;
        Module.onLogLine = function (line) {
          if (before) before(line);
          if (/^settings: record \d+ committed/.test(line)) resolve();
        };
        setTimeout(resolve, 2000);
      });
      if (Module._md_web_lifecycle) Module._md_web_lifecycle(2, 1);
      saved.then(function () { worker.postMessage({ type: 'take-over' }); });
    };
  }
  function watchWorker(reg) {
    function installed(worker) {
      if (worker.state === 'installed' && navigator.serviceWorker.controller) offerRestart(worker);
    }
    if (reg.waiting) installed(reg.waiting);
    reg.addEventListener('updatefound', function () {
      var w = reg.installing;
      if (!w) return;
      allowInstall(reg);
      w.addEventListener('statechange', function () { installed(w); });
    });
    watched = reg;
    allowInstall(reg);
  }
  var watched = null;
  // A new version's worker waits with its downloads until the menu is up.
  function allowInstall(reg) {
    if (menuShown && reg && reg.installing) reg.installing.postMessage({ type: 'install-now' });
  }
  var reloading = false;
  function registerWorker() {
    // A scripted run (the test page) plays on a store of its own and wants no offline copy.
    if (!('serviceWorker' in navigator) || Module.mdScripted) return;
    navigator.serviceWorker.register('sw.js').then(watchWorker, function (e) {
      console.warn('page: no offline copy: ' + e.message);
    });
  }
  // Another version took over (this tab's Restart, or another tab's): this page's files are
  // no longer in the cache it runs from, so it saves and starts again on the new version.
  if ('serviceWorker' in navigator) {
    navigator.serviceWorker.addEventListener('controllerchange', function () {
      if (reloading) return;
      reloading = true;
      if (Module._md_web_lifecycle) Module._md_web_lifecycle(2, 1);
      setTimeout(function () { location.reload(); }, update.querySelector('.go').disabled ? 0 : 1500);
    });
  }
  // A page already run by a worker watches for new versions from the start; a new version's
  // worker holds its downloads until this page's menu is up (it asks, below).
  if ('serviceWorker' in navigator && navigator.serviceWorker.controller) {
    navigator.serviceWorker.getRegistration().then(function (reg) { if (reg) watchWorker(reg); });
  }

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

  // ---- a screen reader: what the game says, and its controls as the page's buttons ----

  // The game's sentences land in a polite live region: a screen reader reads each when it
  // has finished what it was saying. The same sentence twice in a row is read twice: the
  // region is emptied first and filled on the next frame.
  var said = document.getElementById('said');
  var saying = 0;
  Module.onSay = function (text, lang) {
    said.lang = lang;
    said.textContent = '';
    cancelAnimationFrame(saying);
    saying = requestAnimationFrame(function () { said.textContent = text; });
  };
  // The pressable controls of the screen shown, as buttons laid where the game draws them
  // (a screen reader's touch exploration finds them under the finger), unseen and letting
  // every real touch through to the canvas. Pressing one presses the control it stands for.
  var controls = document.getElementById('controls');
  Module.onControls = function (list, lang) {
    controls.lang = lang;
    var buttons = controls.children;
    while (buttons.length > list.length) controls.removeChild(controls.lastChild);
    list.forEach(function (c, i) {
      var b = buttons[i];
      if (!b) {
        b = document.createElement('button');
        b.type = 'button';
        b.addEventListener('click', function () { if (Module._md_web_press) Module._md_web_press(Number(this.dataset.i)); });
        controls.appendChild(b);
      }
      b.dataset.i = String(i);
      if (b.textContent !== c.name) b.textContent = c.name;
      b.style.left = c.x + 'px';
      b.style.top = c.y + 'px';
      b.style.width = c.w + 'px';
      b.style.height = c.h + 'px';
    });
  };

  // ---- what the game tells the page ----

  var menuShown = false;
  function sorry() {
    splash.className = 'gone';
    bar.className = 'off';
    note.innerHTML = '';
    var b = document.createElement('b');
    b.textContent = WORDS.sorryTitle;
    note.appendChild(b);
    note.appendChild(document.createTextNode(WORDS.sorry));
    note.className = 'on sorry';
  }
  Module.onGameEvent = function (name, value) {
    if (name === 'started') Module.onGameStarted();
    else if (name === 'scene') {
      scene = value;
      if (!menuShown) {
        // The launch screen draws its own title; the bar stays over it until the menu.
        splash.className = 'over';
        if (value === 'Menu') {
          menuShown = true;
          splash.className = 'over gone';
          bar.className = 'off';
          allowInstall(watched);
        }
      }
      if (value === 'MainGame_UnderSea') keepAwake();
      else letSleep();
    } else if (name === 'sea') {
      // The scene's sea, top to bottom, behind the canvas: the bands beside a notch go on
      // with it.
      var c = String(value).split(' ');
      if (c.length === 2) {
        var sea = 'linear-gradient(' + c[0] + ', ' + c[1] + ')';
        document.documentElement.style.background = sea;
        document.body.style.background = sea;
      }
    } else if (name === 'load-rest') loadLater();
    else if (name === 'wanted') wanted(value);
    else if (name === 'loading') {
      // A level waits for its art: the progress page again, its bar showing what is still
      // to come, in place of an empty canvas.
      say(value ? WORDS.loading : '');
      if (value) { track(['level.data']); loadLater(); }
      splash.className = value ? '' : 'over gone';
      bar.className = value ? '' : 'off';
    } else if (name === 'no-webgl') sorry();
    else if (name === 'exit') {
      window.mdExitStatus = value;
      // A page cannot close itself: the game has ended (Escape on the menu), so the next
      // touch or click starts it again.
      if (!Module.mdScripted) {
        say(WORDS.again, true);
        document.addEventListener('pointerup', function () { location.reload(); }, { once: true });
      }
    }
    var listeners = Module.gameEventListeners || [];
    for (var i = 0; i < listeners.length; ++i) listeners[i](name, value);
  };
})();
