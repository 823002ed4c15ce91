// The level sets' bytes and their store, for the page's other scripts (level_sets.js,
// level_set_panel.js, level_editor.js): a set in base64url for a share link and back, the
// name of a set, the program's check of a set (zentrik_check_set) and the words for what
// it finds, and the sets kept in the browser's storage ("Zentrik/sets/NAME").
(function () {
  'use strict';
  var largestSet = 32 * 1024;  // as the program's check takes
  var largestLink = Math.ceil(largestSet / 3) * 4;
  var setPrefix = 'Zentrik/sets/';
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

  // Forgets the kept set of that name.
  function forgetSet(name) {
    try { localStorage.removeItem(setPrefix + name); } catch (e) { /* nothing kept */ }
  }

  window.zentrikSetStore = {
    largestSet: largestSet, largestLink: largestLink, faults: faults,
    toBase64Url: toBase64Url, fromBase64Url: fromBase64Url, pageAddress: pageAddress,
    shareLink: shareLink, shortKey: shortKey, nameFromFile: nameFromFile,
    checkSet: checkSet, faultText: faultText, levelCount: levelCount,
    keptSets: keptSets, keptSetWithBytes: keptSetWithBytes, freeName: freeName,
    keepSet: keepSet, forgetSet: forgetSet
  };
})();
