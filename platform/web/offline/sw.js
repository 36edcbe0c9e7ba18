// The service worker: the game's files in one cache per version, so an installed game starts
// and plays with no network. scripts/web-offline fills in VERSION (a hash of every file) and
// FILES (each file with its own hash) when the site is built.
//
// Versions never mix: a version's cache is filled only with files whose hash matches its
// list (a deploy landing half-way through an install fails the install, which the next
// visit tries again); the new worker waits until no page of the old one is open, because a
// running game still fetches files of its own version; and only then are older caches deleted.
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

function fetchChecked(file) {
  // no-cache: revalidate with the server, so a stale HTTP cache cannot hand us an old file.
  return fetch(new Request(file.path, { cache: 'no-cache' })).then(function (response) {
    if (!response.ok) throw new Error(file.path + ': ' + response.status);
    return response.clone().arrayBuffer().then(function (body) {
      return crypto.subtle.digest('SHA-256', body);
    }).then(function (digest) {
      if (hex(digest) !== file.sha256) throw new Error(file.path + ' is not of version ' + VERSION);
      return response;
    });
  });
}

self.addEventListener('install', function (event) {
  event.waitUntil(Promise.all(FILES.map(fetchChecked)).then(function (responses) {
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
