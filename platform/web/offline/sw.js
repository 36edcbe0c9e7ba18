// The service worker: the game's files in one cache per version, so an installed game starts
// and plays with no network. scripts/web-offline fills in VERSION (a hash of every file) and
// FILES (each file with its own hash) when the site is built.
//
// Versions never mix: a version's cache is filled only with files whose hash matches its
// list (a deploy landing half-way through an install fails the install, which the next
// visit tries again); the new worker waits until no page of the old one is open, because a
// running game still fetches files of its own version, or until the player takes the new
// version ("Restart", after the game has saved); and only then are older caches deleted.
//
// On a phone's network the install must not compete with the menu's own files: it waits
// until a page says its menu is up (or half a minute), and takes each file from the
// browser's HTTP cache when the copy there is of this version, as it is after a first visit.
'use strict';
var VERSION = '@VERSION@';
var FILES = @FILES@;
var PREFIX = 'mahjong-drift-';
var CACHE = PREFIX + VERSION;

function hex(buffer) {
  return Array.prototype.map.call(new Uint8Array(buffer), function (b) {
    return (b < 16 ? '0' : '') + b.toString(16);
  }).join('');
}

function fetchChecked(file, mode) {
  return fetch(new Request(file.path, { cache: mode })).then(function (response) {
    if (!response.ok) throw new Error(file.path + ': ' + response.status);
    return response.clone().arrayBuffer().then(function (body) {
      return crypto.subtle.digest('SHA-256', body);
    }).then(function (digest) {
      if (hex(digest) !== file.sha256) throw new Error(file.path + ' is not of version ' + VERSION);
      return response;
    });
  });
}

// The HTTP cache's copy when it is this version's; else the server's (no-cache: revalidated,
// so a stale copy cannot be handed over).
function fetchFile(file) {
  return fetchChecked(file, 'force-cache').catch(function () { return fetchChecked(file, 'no-cache'); });
}

var allowed = null;
var allow = new Promise(function (resolve) { allowed = resolve; });
self.addEventListener('message', function (event) {
  var type = event.data && event.data.type;
  if (type === 'install-now') allowed();
  else if (type === 'take-over') self.skipWaiting();
});

self.addEventListener('install', function (event) {
  var waited = Promise.race([allow, new Promise(function (resolve) { setTimeout(resolve, 30000); })]);
  event.waitUntil(waited.then(function () {
    return Promise.all(FILES.map(fetchFile));
  }).then(function (responses) {
    return caches.open(CACHE).then(function (cache) {
      return Promise.all(responses.map(function (r, i) { return cache.put(FILES[i].path, r); }));
    });
  }).catch(function (e) {
    return caches.delete(CACHE).then(function () { throw e; });
  }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (n) {
      return n.indexOf(PREFIX) === 0 && n !== CACHE;
    }).map(function (n) { return caches.delete(n); }));
  }));
});

self.addEventListener('fetch', function (event) {
  var request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(caches.open(CACHE).then(function (cache) {
    // Every address of the page (its options ride in the query) is the one page.
    var hit = request.mode === 'navigate' ? cache.match('index.html') : cache.match(request);
    return hit.then(function (response) { return response || fetch(request); });
  }));
});
