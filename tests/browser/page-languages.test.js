// The page's own words follow the first of the player's languages it speaks: a language
// code matches only as the tag's whole first part ("kok", Konkani, is not Korean).
//
// usage: node page-languages.test.js PAGE_JS
'use strict';
const fs = require('fs');

const source = fs.readFileSync(process.argv[2], 'utf8');
const table = /var PAGE_LANGUAGES = (\[[\s\S]*?\]\]);/.exec(source);
if (!table) throw new Error('PAGE_LANGUAGES not found in ' + process.argv[2]);
const PAGE_LANGUAGES = new Function('return ' + table[1])();
function pick(tag) {
  for (const [pattern, lang] of PAGE_LANGUAGES) if (pattern.test(tag)) return lang;
  return null;
}

const cases = [
  ['ko-KR', 'ko'], ['ko', 'ko'], ['Korean', 'ko'], ['kok', null], ['kok-IN', null],
  ['zh-TW', 'zh-TW'], ['zh-Hant-HK', 'zh-TW'], ['zh_TW', 'zh-TW'], ['ChineseTraditional', 'zh-TW'],
  ['zh-CN', 'zh-CN'], ['zh', 'zh-CN'], ['ChineseSimplified', 'zh-CN'], ['zha', null], ['zh-Hans-twx', 'zh-CN'],
  ['ja-JP', 'ja'], ['jam', null], ['es-419', 'es'], ['est', null], ['pt-BR', 'pt-BR'], ['pt-PT', 'pt-BR'],
  ['fr-CA', 'fr'], ['fro', null], ['de-AT', 'de'], ['del', null], ['it', 'it'], ['ru-RU', 'ru'], ['rup', null],
  ['tr-TR', 'tr'], ['try', null], ['en-GB', 'en'], ['eng', null], ['German', 'de'],
];
let failed = 0;
for (const [tag, want] of cases) {
  const got = pick(tag);
  if (got !== want) {
    console.error(`${tag}: ${got} (expected ${want})`);
    failed++;
  }
}
if (failed) process.exit(1);
console.log(`${cases.length} tags read as expected`);
