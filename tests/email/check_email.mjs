// Checks e-mail pages against caniemail's data: no HTML or CSS feature that one of the
// clients below does not support at all, and only image formats that every one of them
// shows. Exceptions: role (clients that do not know it ignore it) and <body> (every
// message has one; the wrapper table carries what the clients drop from it).
//   node check_email.mjs PAGE...
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { doIUseEmail } from '@jsx-email/doiuse-email';

const require = createRequire(import.meta.url);
const caniemail = require('caniemail/caniemail.json');

const clients = ['apple-mail.*', 'gmail.*', 'outlook.*', 'yahoo.*', 'samsung-email.*', 'thunderbird.*'];
const families = ['apple-mail', 'gmail', 'outlook', 'yahoo', 'samsung-email', 'thunderbird'];
const excepted = [/^`role attribute` /, /^`<body> element` /];

// The newest version's support of a caniemail feature per client, "n" when it has none.
function unsupportedBy(slug) {
  const feature = caniemail.data.find((f) => f.slug === slug);
  if (!feature) return ['(no data)'];
  const missing = [];
  for (const family of families) {
    for (const [platform, versions] of Object.entries(feature.stats[family] ?? {})) {
      const latest = String(Object.values(versions).pop());
      if (latest.startsWith('n')) missing.push(`${family}.${platform}`);
    }
  }
  return missing;
}

const formatOf = { jpg: 'image-jpg', jpeg: 'image-jpg', png: 'image-png', gif: 'image-gif',
  webp: 'image-webp', bmp: 'image-bmp', svg: 'image-svg', avif: 'image-avif' };

let failed = 0;
for (const page of process.argv.slice(2)) {
  const html = readFileSync(page, 'utf8');
  const problems = [];
  const result = doIUseEmail(html, { emailClients: clients });
  for (const error of result.success ? [] : result.errors) {
    if (!excepted.some((e) => e.test(error))) problems.push(error);
  }
  for (const [, src] of html.matchAll(/<img[^>]*\ssrc="([^"]*)"/g)) {
    const extension = src.replace(/[?#].*$/, '').split('.').pop().toLowerCase();
    const slug = formatOf[extension];
    const missing = slug ? unsupportedBy(slug) : ['(unknown format)'];
    if (missing.length) problems.push(`${src}: not shown by ${missing.join(', ')}`);
  }
  if (problems.length) {
    failed++;
    console.log(`FAIL ${page}`);
    for (const p of [...new Set(problems)]) console.log(`     ${p}`);
  } else {
    console.log(`ok   ${page}`);
  }
}
process.exit(failed ? 1 : 0);
