// The settings record's two places in a browser, read before the game's main starts.
//
// localStorage is written at once and survives a tab that dies right after; IndexedDB is
// written in one transaction per record and survives a browser that is killed, once the
// transaction has completed. Neither alone survives both, so every record goes to both and
// the game believes the newest copy that decodes (the choice is made in C++: RecordStore).
//
// Reading IndexedDB is asynchronous, so the load starts as soon as this script runs (beside
// the download of the wasm) and main waits on it as a run dependency.
//
// IndexedDB also keeps the two records before the newest ('record.older-1', '-2'): when both
// newest copies are damaged the game starts from the newest earlier one that decodes.
//
// Another tab of the game writes the same places. Every record written is announced (the
// storage event, and a BroadcastChannel for when localStorage cannot be used) and the other
// tabs take it up; the write into IndexedDB looks at the record there first and, when another
// tab's is newer, hands it to the game to join instead of overwriting it.
(function () {
  var LOCAL_KEY = 'mahjong-drift.settings';
  var DB_NAME = 'mahjong-drift';
  var DB_STORE = 'settings';
  var DB_KEY = 'record';
  var DB_OLDER = ['record.older-1', 'record.older-2'];
  var CHANNEL = 'mahjong-drift.settings';
  // A hung IndexedDB (another tab holding an upgrade, a broken profile) must not keep the
  // game from starting: after this long it runs on localStorage alone, and writes nothing to
  // IndexedDB that could overwrite a copy it never read.
  var DB_WAIT_MS = 10000;

  var store = {
    local: null,       // the copies found at start: a string, or null where none was
    indexed: null,
    indexedRaw: undefined, // IndexedDB's value as it was, to keep aside when it is not text
    indexedNotText: '',    // what that value was when not text ("an object")
    older: [],         // IndexedDB's earlier records, newest first
    heard: null,       // the newest record heard from another tab
    localUsable: true,
    db: null,          // open IndexedDB, or null when it cannot be used
    dbKeys: [],        // names in the object store at start, to pick a free name to keep a copy under
    problems: [],      // why a place cannot be used
    written: 0,        // newest sequence handed to the places
    committed: 0,      // newest sequence IndexedDB reported complete
    persisted: null,   // what navigator.storage.persist() answered
    onCommitted: null, // tests may watch commits
  };
  Module['mdStore'] = store;

  function say(line) { console.log('settings: ' + line); }

  function readLocal() {
    try {
      store.local = window.localStorage.getItem(LOCAL_KEY);
    } catch (e) {
      store.localUsable = false;
      store.problems.push('localStorage cannot be used (' + e + ')');
    }
  }

  function readIndexed() {
    return new Promise(function (resolve) {
      var settled = false;
      function done(problem) {
        if (settled) return;
        settled = true;
        if (problem) {
          store.problems.push('IndexedDB cannot be used (' + problem + ')');
          if (store.db) { store.db.close(); store.db = null; }
        }
        resolve();
      }
      setTimeout(function () { done('it did not open within ' + DB_WAIT_MS / 1000 + ' s'); }, DB_WAIT_MS);
      var req;
      try {
        req = window.indexedDB.open(DB_NAME, 1);
      } catch (e) {
        done(String(e));
        return;
      }
      req.onupgradeneeded = function () { req.result.createObjectStore(DB_STORE); };
      req.onblocked = function () { done('another tab holds it'); };
      req.onerror = function () { done(String(req.error)); };
      req.onsuccess = function () {
        if (settled) { req.result.close(); return; }
        store.db = req.result;
        // Another tab upgrading the database must not hang on us.
        store.db.onversionchange = function () { store.db.close(); store.db = null; say('IndexedDB closed for another tab'); };
        try {
          var tx = store.db.transaction(DB_STORE, 'readonly');
          var os = tx.objectStore(DB_STORE);
          var get = os.get(DB_KEY);
          var older = DB_OLDER.map(function (k) { return os.get(k); });
          var keys = os.getAllKeys();
          tx.oncomplete = function () {
            var v = get.result;
            store.indexedRaw = v;
            store.indexed = typeof v === 'string' ? v : null;
            if (v !== undefined && typeof v !== 'string') store.indexedNotText = kindOf(v);
            store.older = older.map(function (r) { return r.result; }).filter(function (r) { return typeof r === 'string'; });
            store.dbKeys = keys.result.map(String);
            done(null);
          };
          tx.onerror = tx.onabort = function () { done(String(tx.error)); };
        } catch (e) {
          done(String(e));
        }
      };
    });
  }

  // Without it the browser may evict the origin's storage under pressure, saved games and all.
  function askPersistence() {
    if (!navigator.storage || !navigator.storage.persist) return;
    navigator.storage.persist().then(function (granted) {
      store.persisted = granted;
      say('persistent storage ' + (granted ? 'granted' : 'not granted (the browser may evict it under pressure)'));
    }, function () {});
  }

  function kindOf(v) {
    if (v === null) return 'null';
    if (Array.isArray(v)) return 'an array';
    if (v instanceof Blob) return 'a blob';
    if (v instanceof ArrayBuffer || ArrayBuffer.isView(v)) return 'binary data';
    var t = typeof v;
    return t === 'object' ? 'an object' : 'a ' + t;
  }

  // "mahjong-drift settings 1\nseq N\n...": N, or -1 when the text is no record.
  function seqOf(text) {
    var m = /^mahjong-drift settings 1\nseq (\d+)\n/.exec(text);
    return m ? Number(m[1]) : -1;
  }

  // The sequence of a record that decodes whole (the game checks it), else -1.
  function wholeSeq(text) {
    if (!Module.calledRun || !Module.ccall) return seqOf(text);
    return Module.ccall('md_store_check', 'number', ['string'], [text]) - 1;
  }

  // A record of another tab: the game takes it up when it decodes and is newer than its own.
  store.takeUp = function (text) {
    if (typeof text !== 'string' || !Module.calledRun || !Module.ccall) return false;
    return Module.ccall('md_store_take_up', 'number', ['string'], [text]) === 1;
  };

  // The newest record stored now, to compare with before a write.
  store.newest = function () {
    if (store.localUsable) {
      try {
        var s = window.localStorage.getItem(LOCAL_KEY);
        if (s !== null) return s;
      } catch (e) { /* as if unusable this once */ }
    }
    return store.heard;
  };

  var channel = null;
  try {
    channel = new BroadcastChannel(CHANNEL);
    channel.onmessage = function (e) {
      if (typeof e.data !== 'string') return;
      if (seqOf(e.data) > seqOf(store.heard || '')) store.heard = e.data;
      store.takeUp(e.data);
    };
  } catch (e) { /* an old browser: the storage event and IndexedDB's own check remain */ }
  window.addEventListener('storage', function (e) {
    if (e.key === LOCAL_KEY && typeof e.newValue === 'string') store.takeUp(e.newValue);
  });

  store.write = function (seq, text) {
    store.written = seq;
    if (store.localUsable) {
      try {
        window.localStorage.setItem(LOCAL_KEY, text);
      } catch (e) {
        say('record ' + seq + ' not written to localStorage (' + e + ')');
      }
    }
    if (channel) channel.postMessage(text);
    if (!store.db) return;
    try {
      // Strict: the commit is reported only once the data is on disk; saves are rare enough.
      var tx = store.db.transaction(DB_STORE, 'readwrite', { durability: 'strict' });
      var os = tx.objectStore(DB_STORE);
      var cur = os.get(DB_KEY);
      var joined = false;
      cur.onsuccess = function () {
        var was = cur.result;
        var wasSeq = typeof was === 'string' && was !== text ? wholeSeq(was) : -1;
        if (wasSeq >= 0) {
          // Another tab's newer record is joined by the game, which then writes again.
          if (wasSeq >= seq && store.takeUp(was)) {
            joined = true;
            say('record ' + seq + ' not written over the newer record ' + wasSeq + ' in IndexedDB');
            return;
          }
          // Only a whole record is kept as an earlier one: a damaged copy was set aside at start.
          var g1 = os.get(DB_OLDER[0]);
          g1.onsuccess = function () { if (typeof g1.result === 'string') os.put(g1.result, DB_OLDER[1]); };
          os.put(was, DB_OLDER[0]);
        }
        os.put(text, DB_KEY);
      };
      tx.oncomplete = function () {
        if (joined) return;
        if (seq > store.committed) store.committed = seq;
        say('record ' + seq + ' committed to IndexedDB');
        if (store.onCommitted) store.onCommitted(seq);
      };
      tx.onerror = tx.onabort = function () { say('record ' + seq + ' not committed to IndexedDB (' + tx.error + ')'); };
    } catch (e) {
      say('record ' + seq + ' not written to IndexedDB (' + e + ')');
    }
  };

  function stamp() {
    var d = new Date();
    function two(n) { return (n < 10 ? '0' : '') + n; }
    return '' + d.getFullYear() + two(d.getMonth() + 1) + two(d.getDate()) + '-' + two(d.getHours()) +
      two(d.getMinutes()) + two(d.getSeconds());
  }

  function freeName(base, taken) {
    var name = base;
    for (var n = 1; taken(name); ++n) name = base + '-' + n;
    return name;
  }

  // which: 0 localStorage, 1 IndexedDB. Keeps the copy found at start under a name no earlier
  // copy has; returns the name, or '' when it could not be kept.
  store.setAside = function (which) {
    // IndexedDB's value as it was: one that is not text is kept as that value.
    var text = which === 0 ? store.local : store.indexedRaw;
    if (text === null || text === undefined) return '';
    var base = (which === 0 ? LOCAL_KEY : DB_KEY) + '.damaged-' + stamp();
    try {
      if (which === 0) {
        var name = freeName(base, function (n) { return window.localStorage.getItem(n) !== null; });
        window.localStorage.setItem(name, text);
        return name;
      }
      if (!store.db) return '';
      var dbName = freeName(base, function (n) { return store.dbKeys.indexOf(n) >= 0; });
      store.dbKeys.push(dbName);
      // Queued before any write of the record, and IndexedDB runs them in order.
      var tx = store.db.transaction(DB_STORE, 'readwrite', { durability: 'strict' });
      tx.objectStore(DB_STORE).put(text, dbName);
      tx.onerror = tx.onabort = function () { say('could not keep the damaged copy as ' + dbName + ' (' + tx.error + ')'); };
      return dbName;
    } catch (e) {
      say('could not keep the damaged copy (' + e + ')');
      return '';
    }
  };

  store.describe = function () {
    var places = [];
    if (store.localUsable) places.push('localStorage');
    if (store.db) places.push('IndexedDB');
    return 'browser:' + (places.length ? places.join('+') : 'none');
  };

  store.unavailable = function () {
    return store.localUsable || store.db ? '' : store.problems.join('; ');
  };

  readLocal();
  var loading = readIndexed().then(function () {
    store.problems.forEach(say);
  });
  askPersistence();

  var pre = Module['preRun'] || [];
  if (typeof pre === 'function') pre = [pre];
  pre.push(function () {
    addRunDependency('md-store');
    loading.then(function () { removeRunDependency('md-store'); });
  });
  Module['preRun'] = pre;
})();
