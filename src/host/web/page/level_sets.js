// The page's level sets. A share link, index.html#levels=<the set file's bytes in
// base64url>, plays that set instead of the game's levels, with a hall of fame of its
// own; a link that is too long or holds no set is refused with a message, and no game
// starts. The page keeps sets in the browser's storage ("Zentrik/sets/NAME"), loads
// them from a .dat file (the picker, or a file dropped on the page), downloads them as
// .dat files and gives their share links; index.html#edit=NAME starts the level editor
// on one of them (level_editor.js gives it the mouse, touches and on-screen keys). The
// program checks every set by the level file's rules (zentrik_check_set) before the
// page keeps or plays it.
(function () {
  'use strict';
  var largestSet = 32 * 1024;  // as the program's check takes
  var largestLink = Math.ceil(largestSet / 3) * 4;
  var setPrefix = 'Zentrik/sets/';
  var setFolder = '/sets';
  var Module = window.Module;

  // --- Bytes, names and links -----------------------------------------------------

  function bytesToText(bytes) {
    var text = '';
    for (var i = 0; i < bytes.length; i += 4096) {
      text += String.fromCharCode.apply(null, bytes.subarray(i, i + 4096));
    }
    return text;
  }

  function textToBytes(text) {
    var bytes = new Uint8Array(text.length);
    for (var i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i) & 255;
    return bytes;
  }

  function sameBytes(a, b) {
    if (a.length !== b.length) return false;
    for (var i = 0; i < a.length; ++i) if (a[i] !== b[i]) return false;
    return true;
  }

  function toBase64Url(bytes) {
    return btoa(bytesToText(bytes)).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
  }

  // The bytes of base64url text (padding allowed), or null when it is not base64url.
  function fromBase64Url(text) {
    var bare = text.replace(/=+$/, '');
    if (!/^[A-Za-z0-9_-]*$/.test(bare) || bare.length % 4 === 1 || text.length - bare.length > 2) return null;
    try {
      return textToBytes(atob(bare.replace(/-/g, '+').replace(/_/g, '/')));
    } catch (e) {
      return null;
    }
  }

  function pageAddress() { return location.href.replace(/#.*$/, ''); }
  function shareLink(bytes) { return pageAddress() + '#levels=' + toBase64Url(bytes); }

  // FNV-1a of the bytes, 8 hexadecimal digits: the name of a set that came without one.
  function shortKey(bytes) {
    var hash = 0x811c9dc5;
    for (var i = 0; i < bytes.length; ++i) hash = Math.imul(hash ^ bytes[i], 0x01000193) >>> 0;
    return ('0000000' + hash.toString(16)).slice(-8);
  }

  // A set's name from a file's name: letters, digits, '-' and '_', at most 32 of them.
  // "Zentrik" is the game's own set, whose table is Zentrik.his: a set loaded from a copy
  // of its file gets another name, and so a table and a title of its own.
  function nameFromFile(fileName) {
    var name = fileName.replace(/\.dat$/i, '').replace(/[^A-Za-z0-9_-]+/g, '-').replace(/^-+|-+$/g, '');
    name = name.slice(0, 32) || 'set';
    return name === 'Zentrik' ? 'Zentrik-copy' : name;
  }

  // --- The program's check ----------------------------------------------------------

  var faults = { tooLarge: 1, noRecord: 2, recordTooLong: 3, outsideTable: 4 };

  // { fault, level, character, records } as the program's check finds them.
  function checkSet(bytes) {
    if (bytes.length > largestSet) return { fault: faults.tooLarge };
    var memory = Module._malloc(bytes.length + 8);
    try {
      Module.HEAPU8.set(bytes, memory + 8);
      var fault = Module._zentrik_check_set(memory + 8, bytes.length, memory);
      var first = Module.HEAP32[memory >> 2];
      var character = Module.HEAP32[(memory >> 2) + 1];
      return { fault: fault, level: first, records: fault ? 0 : first, character: character };
    } finally {
      Module._free(memory);
    }
  }

  function faultText(fault, level, character) {
    switch (fault) {
      case faults.tooLarge: return 'набор больше ' + largestSet / 1024 + ' КБ';
      case faults.noRecord: return 'в нём нет ни одного уровня';
      case faults.recordTooLong: return 'уровень ' + level + ' длиннее 60 знаков';
      case faults.outsideTable: {
        var shown = character > 32 && character < 127 ? '«' + String.fromCharCode(character) + '»'
                                                       : 'с кодом ' + character;
        return 'в уровне ' + level + ' есть знак ' + shown + ', которого нет среди знаков уровня';
      }
      default: return 'это не набор уровней';
    }
  }

  function levelCount(records) {
    var tens = records % 100;
    var ones = records % 10;
    var word = tens >= 11 && tens <= 14 ? 'уровней' : ones === 1 ? 'уровень' : ones >= 2 && ones <= 4 ? 'уровня' : 'уровней';
    return records + ' ' + word;
  }

  // --- Sets kept in the browser's storage ------------------------------------------

  function keptSets() {
    var sets = [];
    try {
      for (var i = 0; i < localStorage.length; ++i) {
        var key = localStorage.key(i);
        if (key.indexOf(setPrefix) === 0) {
          sets.push({ name: key.slice(setPrefix.length), bytes: textToBytes(localStorage.getItem(key)) });
        }
      }
    } catch (e) { /* no storage: no kept sets */ }
    sets.sort(function (a, b) { return a.name < b.name ? -1 : a.name > b.name ? 1 : 0; });
    return sets;
  }

  function keptSetWithBytes(bytes) {
    var sets = keptSets();
    for (var i = 0; i < sets.length; ++i) if (sameBytes(sets[i].bytes, bytes)) return sets[i];
    return null;
  }

  function freeName(wanted) {
    var names = keptSets().map(function (set) { return set.name; });
    var name = wanted;
    for (var n = 2; names.indexOf(name) >= 0; ++n) name = wanted + '-' + n;
    return name;
  }

  // Keeps the set under its name; false when the browser refused (storage full or off).
  function keepSet(name, bytes) {
    try {
      localStorage.setItem(setPrefix + name, bytesToText(bytes));
      return true;
    } catch (e) {
      return false;
    }
  }

  // --- The share link the page was opened with --------------------------------------

  var played = null;  // { name, bytes } of the set being played, null for the game's own
  var edited = null;  // the name of the set under edit, null when the game is played
  var refusal = null;

  function linkedSetText() {
    var match = /(?:^#|&)levels=([^&]*)/.exec(location.hash);
    return match ? match[1] : null;
  }

  function refuseLink(reason) {
    refusal = 'Ссылка не открыта: ' + reason + '. Игра не начата.';
    Module.noInitialRun = true;
    showRefusal();
  }

  function openLink() {
    var text = linkedSetText();
    if (text === null) return;
    if (text.length > largestLink) {
      refuseLink('она длиннее ' + largestLink + ' знаков, а набор уровней в ссылке — не больше ' +
                 largestSet / 1024 + ' КБ');
      return;
    }
    var bytes = fromBase64Url(text);
    if (bytes === null) {
      refuseLink('в ней испорчен набор уровней (это не base64url)');
      return;
    }
    var kept = keptSetWithBytes(bytes);
    // A kept set of that name holds other bytes (it was edited since): the link's set
    // gets a name of its own.
    played = { name: kept ? kept.name : freeName('shared-' + shortKey(bytes)), bytes: bytes, kept: !!kept };
    var path = setFolder + '/' + played.name + '.dat';
    Module.arguments = ['--levels', path];
    addPreRun(function () {
      Module.FS.mkdirTree(setFolder);
      Module.FS.writeFile(path, bytes);
    });
  }

  // index.html#edit=NAME: the editor on the kept set NAME (a new set when none is kept).
  function openEditor() {
    var match = /(?:^#|&)edit=([^&]*)/.exec(location.hash);
    if (!match) return;
    var wanted = '';
    try { wanted = decodeURIComponent(match[1]); } catch (e) { /* a broken name: the default */ }
    edited = nameFromFile(wanted);
    Module.arguments = ['--edit', setFolder + '/' + edited + '.dat'];
  }

  // Leaving the page while the editor runs loses what it has not saved (F2): asked first.
  var editorLeft = false;
  function mayLeaveEditor() {
    if (edited === null || editorLeft) return true;
    editorLeft = window.confirm('Редактор не закрыт: несохранённые изменения пропадут. Уйти из редактора?');
    return editorLeft;
  }
  // Closing or reloading the tab while the editor runs: the browser asks first.
  window.addEventListener('beforeunload', function (event) {
    if (edited === null || editorLeft) return;
    event.preventDefault();
    event.returnValue = '';
  });

  function editSet(name) {
    if (!mayLeaveEditor()) return;
    location.hash = 'edit=' + name;
    location.reload();
  }

  // The editor's button: the set being played, or a new one.
  function editPlayedOrNew() {
    editSet(played ? played.name : freeName('levels'));
  }

  function addPreRun(step) {
    var steps = Module.preRun;
    Module.preRun = steps ? (Array.isArray(steps) ? steps : [steps]) : [];
    Module.preRun.push(step);
  }

  // The program refused the linked set: it is not kept, and no game starts.
  function onLevelsRefused(fault, level, character) {
    refusal = 'Ссылка не открыта: ' + faultText(fault, level, character) + '. Игра не начата.';
    played = null;
    showRefusal();
  }

  // A linked set that the program takes is kept with the page's sets, to be found again.
  function keepLinkedSet() {
    if (!played || played.kept || checkSet(played.bytes).fault) return;
    played.kept = keepSet(played.name, played.bytes);
  }

  // --- What the page shows ------------------------------------------------------------

  var panel = null;
  var list = null;
  var status = null;
  var linkField = null;
  var picker = null;

  function element(tag, attributes, text) {
    var made = document.createElement(tag);
    for (var name in attributes) made.setAttribute(name, attributes[name]);
    if (text) made.textContent = text;
    return made;
  }

  function button(text, title, action) {
    var made = element('button', { type: 'button', title: title || text }, text);
    made.addEventListener('click', function (event) {
      action();
      event.currentTarget.blur();
    });
    return made;
  }

  function showRefusal() {
    var box = document.getElementById('levels-message');
    if (!box) {
      box = element('div', { id: 'levels-message', role: 'alert' });
      document.body.appendChild(box);
    }
    box.textContent = refusal + ' ';
    var own = element('a', { href: pageAddress() }, 'Играть уровни игры');
    own.addEventListener('click', function (event) { event.preventDefault(); playSet(null); });
    box.appendChild(own);
  }

  function say(text) {
    if (status) status.textContent = text;
  }

  function playSet(bytes) {
    if (!mayLeaveEditor()) return;
    location.hash = bytes ? 'levels=' + toBase64Url(bytes) : '';
    location.reload();
  }

  function download(set) {
    var link = element('a', { href: URL.createObjectURL(new Blob([set.bytes], { type: 'application/octet-stream' })),
                              download: set.name + '.dat' });
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function () { URL.revokeObjectURL(link.href); }, 60000);
  }

  function copyLink(set) {
    var address = shareLink(set.bytes);
    linkField.value = address;
    linkField.hidden = false;
    linkField.select();
    var copied = navigator.clipboard ? navigator.clipboard.writeText(address) : Promise.reject();
    copied.then(function () { say('Ссылка на набор «' + set.name + '» скопирована.'); },
                function () { say('Скопируйте ссылку на набор «' + set.name + '» из поля ниже.'); });
  }

  function forget(set) {
    if (!window.confirm('Удалить набор «' + set.name + '» из браузера?')) return;
    try { localStorage.removeItem(setPrefix + set.name); } catch (e) { /* nothing kept */ }
    say('Набор «' + set.name + '» удалён.');
    showSets();
  }

  function showSets() {
    list.textContent = '';
    var sets = keptSets();
    if (sets.length === 0) list.appendChild(element('li', {}, 'Наборов пока нет.'));
    sets.forEach(function (set) {
      var check = checkSet(set.bytes);
      var row = element('li', { 'data-set': set.name });
      row.appendChild(element('span', { class: 'set-name' },
                              set.name + ' — ' + (check.fault ? 'испорчен' : levelCount(check.records))));
      if (!check.fault) {
        row.appendChild(button('Играть', 'Играть этот набор', function () { playSet(set.bytes); }));
        row.appendChild(button('Скачать', 'Скачать как ' + set.name + '.dat', function () { download(set); }));
        row.appendChild(button('Ссылка', 'Скопировать ссылку на набор', function () { copyLink(set); }));
      }
      row.appendChild(button('Править', 'Открыть в редакторе', function () { editSet(set.name); }));
      row.appendChild(button('Удалить', 'Удалить из браузера', function () { forget(set); }));
      list.appendChild(row);
    });
  }

  // Loads a set from a file: checked, then kept under the file's name.
  function loadFile(file) {
    if (file.size > largestSet) {
      say('Файл «' + file.name + '» не загружен: ' + faultText(faults.tooLarge) + '.');
      openPanel();
      return;
    }
    file.arrayBuffer().then(function (buffer) {
      var bytes = new Uint8Array(buffer);
      var check = checkSet(bytes);
      var kept = keptSetWithBytes(bytes);
      if (check.fault) {
        say('Файл «' + file.name + '» не загружен: ' + faultText(check.fault, check.level, check.character) + '.');
      } else if (kept) {
        say('Этот набор уже есть: «' + kept.name + '».');
      } else {
        var name = freeName(nameFromFile(file.name));
        say(keepSet(name, bytes) ? 'Набор «' + name + '» загружен: ' + levelCount(check.records) + '.'
                                 : 'Браузер не сохранил набор: его хранилище переполнено или выключено.');
      }
      openPanel();
    });
  }

  function buildPanel() {
    panel = element('div', { id: 'levels-panel', role: 'dialog', 'aria-label': 'Наборы уровней', hidden: '' });
    panel.appendChild(element('h2', {}, 'Наборы уровней'));
    panel.appendChild(element('p', { id: 'levels-played' }));
    list = element('ul', { id: 'levels-list' });
    panel.appendChild(list);
    picker = element('input', { type: 'file', accept: '.dat', id: 'levels-file', hidden: '' });
    picker.addEventListener('change', function () {
      if (picker.files.length) loadFile(picker.files[0]);
      picker.value = '';
    });
    panel.appendChild(picker);
    var actions = element('p', { class: 'levels-actions' });
    actions.appendChild(button('Загрузить из файла…', 'Загрузить набор из файла .dat', function () { picker.click(); }));
    actions.appendChild(button('Новый набор', 'Новый набор в редакторе', function () { editSet(freeName('levels')); }));
    if (played || edited) actions.appendChild(button('Играть уровни игры', 'Вернуться к уровням игры', function () { playSet(null); }));
    actions.appendChild(button('Закрыть', 'Закрыть (Esc)', closePanel));
    panel.appendChild(actions);
    panel.appendChild(element('p', { class: 'levels-hint' }, 'Файл .dat можно и перетащить на страницу.'));
    status = element('p', { id: 'levels-status', 'aria-live': 'polite' });
    panel.appendChild(status);
    linkField = element('input', { id: 'levels-link', type: 'text', readonly: '', hidden: '' });
    panel.appendChild(linkField);
    document.body.appendChild(panel);
  }

  function openPanel() {
    document.getElementById('levels-played').textContent =
        edited ? 'Редактируется набор «' + edited + '».'
        : played ? 'Сейчас играется набор «' + played.name + '» (' + levelCount(checkSet(played.bytes).records) + ').'
                 : 'Сейчас играются уровни игры.';
    showSets();
    panel.hidden = false;
  }

  function closePanel() {
    panel.hidden = true;
    linkField.hidden = true;
  }

  // While the panel is open, keys are the panel's, not the game's (this listener comes
  // before the program's).
  function keepKeysFromTheGame(event) {
    if (!panel || panel.hidden) return;
    event.stopImmediatePropagation();
    if (event.key === 'Escape' && event.type === 'keydown') closePanel();
  }

  function acceptDroppedFiles() {
    window.addEventListener('dragover', function (event) {
      if (event.dataTransfer && Array.prototype.indexOf.call(event.dataTransfer.types, 'Files') >= 0) {
        event.preventDefault();
        event.dataTransfer.dropEffect = 'copy';
      }
    });
    window.addEventListener('drop', function (event) {
      if (!event.dataTransfer || event.dataTransfer.files.length === 0) return;
      event.preventDefault();
      loadFile(event.dataTransfer.files[0]);
    });
  }

  function onReady(previous) {
    return function () {
      if (previous) previous.apply(this, arguments);
      keepLinkedSet();
      // The editor's button starts another editor only once this one is left.
      ['levels', 'editor'].forEach(function (id) {
        var opener = document.getElementById(id);
        if (opener) opener.disabled = id === 'editor' && edited !== null;
      });
    };
  }

  openEditor();
  if (!edited) openLink();
  Module.onLevelsRefused = onLevelsRefused;
  Module.onRuntimeInitialized = onReady(Module.onRuntimeInitialized);
  var ended = Module.onProgramEnded;
  Module.onProgramEnded = function (status) {
    if (edited) {
      editorLeft = true;
      // Once the editor is left, the page's sets: the one just made, to play or share.
      var note = document.getElementById('note');
      note.style.display = '';
      note.textContent = 'Редактор закрыт.';
      document.getElementById('editor').disabled = false;
      say(keptSets().some(function (set) { return set.name === edited; })
          ? 'Набор «' + edited + '» сохранён в браузере.' : 'Набор «' + edited + '» не был сохранён (F2).');
      openPanel();
    } else if (refusal === null && ended) {
      ended(status);  // a refused set's message stays
    }
  };
  window.addEventListener('keydown', keepKeysFromTheGame, true);
  window.addEventListener('keyup', keepKeysFromTheGame, true);
  window.addEventListener('keypress', keepKeysFromTheGame, true);
  document.addEventListener('DOMContentLoaded', function () {
    buildPanel();
    acceptDroppedFiles();
    var opener = document.getElementById('levels');
    if (opener) opener.addEventListener('click', function (event) { openPanel(); event.currentTarget.blur(); });
    var editor = document.getElementById('editor');
    if (editor) editor.addEventListener('click', function (event) { editPlayedOrNew(); event.currentTarget.blur(); });
    if (refusal) showRefusal();
  });
  window.zentrikLevelSets = { shareLink: shareLink, checkSet: checkSet, openPanel: openPanel,
                              editing: function () { return edited !== null; } };
})();
