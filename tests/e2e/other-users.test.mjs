// Every user of the machine can reach the program's loopback port, but it answers
// only processes of its own user. Another user's requests are curl run as nobody,
// which only root can start.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { chmodSync, existsSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { describe, test } from 'node:test';
import { haal, installeer, leesInstance, start, wachtOp } from './support.mjs';

const ALS_NOBODY = ['setpriv', '--reuid=nobody', '--regid=nogroup', '--clear-groups'];
const NIET_ALS_ROOT = process.getuid() !== 0 && 'only root can start a process of another user';
const LOGO = readFileSync(fileURLToPath(new URL('../../web/static/assets/logo_icon.png', import.meta.url)));

// The status code curl got as nobody, the body sent on its standard input.
function alsAndereGebruiker(port, methode, pad, body) {
  const verzenden = body === undefined ? [] : ['--data-binary', '@-'];
  const opdracht = [...ALS_NOBODY, 'curl', '-s', '-o', '/dev/null', '-w', '%{http_code}', '-X', methode, ...verzenden, `http://127.0.0.1:${port}${pad}`];
  return new Promise((resolve, reject) => {
    const kind = spawn(opdracht[0], opdracht.slice(1), { stdio: ['pipe', 'pipe', 'inherit'] });
    let uit = '';
    kind.stdout.on('data', (d) => { uit += d; });
    kind.on('error', reject);
    kind.on('close', () => resolve(Number(uit)));
    kind.stdin.end(body);
  });
}

// A feed that counts its requests, and a stand-in link opener that records its links.
async function getuigen(t) {
  const feedVerzoeken = [];
  const feed = createServer((req, res) => {
    feedVerzoeken.push(req.url);
    res.writeHead(200, { 'Content-Type': 'application/json' }).end('{"version": "1.3.0"}');
  });
  await new Promise((r) => feed.listen(0, '127.0.0.1', r));
  const bin = mkdtempSync(join(tmpdir(), 'verhulzen-opener-'));
  t.after(() => {
    feed.close();
    rmSync(bin, { recursive: true, force: true });
  });
  const geopend = join(bin, 'geopend.txt');
  writeFileSync(join(bin, 'xdg-open'), `#!/bin/sh\nprintf '%s\\n' "$1" >> "${geopend}"\n`);
  chmodSync(join(bin, 'xdg-open'), 0o755);
  return {
    env: { PATH: `${bin}:${process.env.PATH}`, VERHULZEN_UPDATE_URL: `http://127.0.0.1:${feed.address().port}/api/verhulzen.json` },
    feedVerzoeken,
    geopend: () => (existsSync(geopend) ? readFileSync(geopend, 'utf8') : ''),
  };
}

// Every file of the data folder with its content.
const inhoudVan = (map) => Object.fromEntries(readdirSync(map).map((naam) => [naam, readFileSync(join(map, naam), 'utf8')]));

describe('requests of other users', { concurrency: true }, () => {
  test('get 403 on every route and change nothing, while the user\'s own requests are served', { skip: NIET_ALS_ROOT }, async (t) => {
    const app = installeer();
    t.after(app.opruimen);
    const g = await getuigen(t);
    const { kind, klaar } = start(app, { env: { VERHULZEN_GEEN_BROWSER: '1', VERHULZEN_LOOPTIJD: '60', ...g.env } });
    t.after(() => kind.kill('SIGTERM'));
    const { port } = await leesInstance(app);
    assert.equal((await haal(port, '/kantoorlijst', 'Bakkerij Jansen B.V.\n')).status, 204);
    const voor = inhoudVan(app.data);

    const verzoeken = [
      ['GET', '/'],
      ['GET', '/status.js'],
      ['GET', '/kantoorlijst'],
      ['POST', '/kantoorlijst', '[nooit vervangen]\nJansen\n'],
      ['GET', '/controleer'],
      ['GET', '/verberg?b=Bericht'],
      ['GET', '/extern?u=https%3A%2F%2Fdrovel.nl%2F'],
      ['POST', '/ocr', LOGO],
    ];
    for (const [methode, pad, body] of verzoeken) {
      assert.equal(await alsAndereGebruiker(port, methode, pad, body), 403, `${methode} ${pad}`);
    }
    assert.deepEqual(inhoudVan(app.data), voor, 'the office list and the rest of the data folder as they were');
    assert.deepEqual(g.feedVerzoeken, [], 'no update check');

    // The same routes for the user's own process.
    const pagina = await haal(port, '/');
    assert.equal(pagina.status, 200);
    assert.match(pagina.body, /<title>Drovel Verhulzen/);
    assert.equal((await haal(port, '/kantoorlijst')).body, 'Bakkerij Jansen B.V.\n');
    assert.equal((await haal(port, '/verberg?b=Bericht')).status, 204);
    assert.equal((await haal(port, '/controleer')).status, 302);
    assert.equal((await haal(port, '/extern?u=https%3A%2F%2Fdrovel.nl%2F')).status, 204);
    assert.deepEqual(JSON.parse(readFileSync(join(app.data, 'status.json'), 'utf8')).verborgen, ['Bericht']);
    assert.deepEqual(g.feedVerzoeken, ['/api/verhulzen.json']);
    // The opener runs on its own; only the user's own link is in its record.
    assert.equal(await wachtOp(g.geopend, { wat: 'de geopende link' }), 'https://drovel.nl/\n');
    kind.kill('SIGTERM');
    await klaar;
  });

  test('leave the self-test, whose requests come from the program itself, without findings', async (t) => {
    const web = { 'assets/logo_icon.png': LOGO };
    for (const pad of ['index.html', 'app.js', 'anon-core.js', 'lezers.js', 'verhulzen.css', 'vendor/pdf.worker.min.js',
      'vendor/xlsx.full.min.js', 'vendor/mammoth.browser.min.js', 'fonts/inter-latin-wght-normal.woff2']) {
      web[pad] = '<!doctype html><title>Drovel Verhulzen</title>';
    }
    const app = installeer(web);
    t.after(app.opruimen);
    const einde = await start(app, { args: ['--zelftest'] }).klaar;
    assert.equal(einde.stdout, 'zelftest ok\n', einde.stderr);
    assert.equal(einde.code, 0);
  });
});
