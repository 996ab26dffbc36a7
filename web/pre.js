// Runs in the page before the game's main(): the game's folders in the page's file system, its
// saved data in the browser's IndexedDB, and the back-end at the page's own address.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  ENV.SDL_VIDEODRIVER = 'emscripten';
  // The data directory ($XDG_DATA_HOME/berrimax) lives in IndexedDB; the player's settings file
  // names the back-end that served the page.
  ENV.XDG_DATA_HOME = '/saved';
  // The art is baked into the page (frontend/sdl/web/svg_rasteriser.cpp): there is no raster
  // cache to keep, and a file where its folder would be turns it off.
  ENV.XDG_CACHE_HOME = '/no-raster-cache';
  FS.writeFile('/no-raster-cache', '');
  ENV.XDG_CONFIG_HOME = '/config';
  ENV.HOME = '/home/web_user';
  FS.mkdir('/saved');
  FS.mount(IDBFS, {}, '/saved');
  addRunDependency('saved-data');
  FS.syncfs(true, function (error) {
    if (error) console.error('berrimax: the saved data could not be read: ' + error);
    removeRunDependency('saved-data');
  });
  var settings = { backend: { url: location.origin } };
  if (Module.webConfig && Module.webConfig.settings) {
    for (var key in Module.webConfig.settings) settings[key] = Module.webConfig.settings[key];
  }
  FS.mkdirTree('/config/berrimax');
  FS.writeFile('/config/berrimax/settings.json', JSON.stringify(settings));
});

// Called by the game after each write of its saved files (engine/core/web/saved_files_sync.cpp):
// the files go to IndexedDB, one write at a time, and a write asked for meanwhile follows.
Module.saveToBrowser = (function () {
  var writing = false, again = false;
  function write() {
    writing = true;
    again = false;
    FS.syncfs(false, function (error) {
      if (error) console.error('berrimax: the saved data could not be written: ' + error);
      writing = false;
      Module.savedWrites = (Module.savedWrites || 0) + 1;
      if (again) write();
    });
  }
  return function () {
    if (writing) again = true; else write();
  };
})();

// SDL 2.26's page glue calls these, which this compiler's runtime does not define.
var autoResumeAudioContext = function (ctx) {
  ['keydown', 'mousedown', 'touchstart'].forEach(function (event) {
    document.addEventListener(event, function () {
      if (ctx.state === 'suspended') ctx.resume();
    }, { once: true });
  });
};
