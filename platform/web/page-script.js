// Built only into the test page (MD_WEB_SCRIPTS): fetches the script of commands named in the
// address before the game starts, as the desktop reads its --script file first. The page a
// player loads has none of this, so no link can play the game for them.
(function () {
  var address = new URLSearchParams(location.search).get('script');
  if (!address) return;
  Module['mdScripted'] = true;
  var pre = Module['preRun'] || [];
  if (typeof pre === 'function') pre = [pre];
  pre.push(function () {
    addRunDependency('page-script');
    fetch(address).then(function (r) {
      if (!r.ok) throw new Error(r.status + ' ' + r.statusText);
      return r.text();
    }).then(function (text) {
      FS.writeFile('/page.script', text);
    }).catch(function (e) {
      console.error('page: cannot fetch the script ' + address + ': ' + e.message);
      FS.writeFile('/page.script', 'quit\n');
    }).finally(function () { removeRunDependency('page-script'); });
  });
  Module['preRun'] = pre;
})();
