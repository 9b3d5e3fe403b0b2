// One instance per session: a second start hands over to the running one, also
// while it is still starting, and to nothing else; it gives up with a message when
// that does not answer. A killed instance leaves no guard.
import assert from 'node:assert/strict';
import { spawn, spawnSync } from 'node:child_process';
import { createServer } from 'node:http';
import { chmodSync, chownSync, existsSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, relative } from 'node:path';
import { fileURLToPath } from 'node:url';
import { describe, test } from 'node:test';
import { haal, installeer, leesInstance, start, volg, wachtOp } from './support.mjs';

const FAKE_BROWSER = fileURLToPath(new URL('../../app/tests/fixtures/fake_browser.sh', import.meta.url));
const NIET_BEREIKBAAR = 'Drovel Verhulzen draait al, maar reageert niet. Herstart de pc of beëindig het via Taakbeheer.';
const NOG_AAN_HET_STARTEN = 'Drovel Verhulzen wordt nog gestart. Wacht een ogenblik en start het dan opnieuw.';
const NIET_ALS_ROOT = process.getuid() !== 0 && 'only root can start a process of another user';

// Both starts share the user's session: the same home, data folder and runtime folder.
function sessie(t) {
  const app = installeer();
  const runtime = mkdtempSync(join(tmpdir(), 'verhulzen-runtime-'));
  t.after(() => {
    app.opruimen();
    rmSync(runtime, { recursive: true, force: true });
  });
  const data = join(app.root, '.local', 'share', 'DrovelVerhulzen');
  return { app: { ...app, data, instance: join(data, 'instance.json') }, runtime, lock: join(runtime, 'DrovelVerhulzen.lock') };
}

function starten({ app, runtime }, env = {}, voor = []) {
  return start(app, { env: { VERHULZEN_DATA_DIR: undefined, XDG_RUNTIME_DIR: runtime, ...env }, voor });
}

// The browser the program finds is our stand-in, in a mount namespace of the second start alone.
const MET_NEPBROWSER = ['unshare', '-m', 'sh', '-c', 'mount --bind "$0" /usr/bin/chromium && exec "$@"', FAKE_BROWSER];

async function eersteInstantie(s, t) {
  const eerste = starten(s, { VERHULZEN_GEEN_BROWSER: '1', VERHULZEN_LOOPTIJD: '60' });
  t.after(async () => {
    eerste.kind.kill('SIGCONT');
    eerste.kind.kill('SIGTERM');
    await eerste.klaar;
  });
  return { ...eerste, record: await leesInstance(s.app) };
}

// Another process of the session holds the guard, as an instance would. The holder
// waits for the lock: the probe below holds it for a moment while the holder is still free.
function houdGuardVast(s, t) {
  const houder = spawn('flock', [s.lock, 'sleep', '60'], { stdio: 'ignore' });
  t.after(() => houder.kill());
  return wachtOp(() => spawnSync('flock', ['--nonblock', s.lock, 'true']).status === 1, { wat: 'de vergrendeling' });
}

// The first start of a session while its update check waits on a feed that never
// answers: it serves only when that wait is over.
async function trageEersteStart(s, t) {
  const feed = createServer(() => {});
  await new Promise((r) => feed.listen(0, '127.0.0.1', r));
  t.after(() => { feed.closeAllConnections(); feed.close(); });
  const eerste = starten(s, { VERHULZEN_GEEN_BROWSER: '1', VERHULZEN_LOOPTIJD: '60', VERHULZEN_GEEN_UPDATE: undefined, VERHULZEN_UPDATE_URL: `http://127.0.0.1:${feed.address().port}/` });
  t.after(async () => {
    eerste.kind.kill('SIGTERM');
    await eerste.klaar;
  });
  await wachtOp(() => spawnSync('flock', ['--nonblock', s.lock, 'true']).status === 1, { wat: 'de vergrendeling van de eerste start' });
  return eerste;
}

// The record of this start once it has written it.
const eigenRecord = (s, pid) => wachtOp(() => {
  try {
    const r = JSON.parse(readFileSync(s.app.instance, 'utf8'));
    return r.pid === pid && r;
  } catch {
    return null;
  }
}, { wat: 'het nieuwe instance.json' });

// A page server of user nobody, as another user of the machine may start one; `verzoeken` counts what it was asked.
async function serverVanAndereGebruiker(t) {
  const code = "require('http').createServer((q, r) => { console.log(q.url); r.end('<title>Drovel Verhulzen</title>'); }).listen(0, '127.0.0.1', function () { console.log(this.address().port); })";
  const server = volg(['setpriv', '--reuid=nobody', '--regid=nogroup', '--clear-groups', process.execPath, '-e', code], { PATH: process.env.PATH });
  t.after(() => server.kind.kill());
  let uit = '';
  server.kind.stdout.on('data', (d) => { uit += d; });
  const port = Number(await wachtOp(() => uit.split('\n')[0] || null, { wat: 'de server van de andere gebruiker' }));
  return { port, verzoeken: () => uit.split('\n').slice(1).filter(Boolean) };
}

describe('single instance', { concurrency: true }, () => {
  test('a second start opens a window of the running instance with its profile and ends 0', async (t) => {
    const s = sessie(t);
    const { record } = await eersteInstantie(s, t);
    const argsBestand = join(s.runtime, 'browser-args');
    const tweede = await starten(s, { FAKE_BROWSER: 'nooit', FAKE_BROWSER_ARGS: argsBestand }, MET_NEPBROWSER).klaar;
    assert.equal(tweede.code, 0, tweede.stderr);
    // The start ends once the browser is started; the window comes a moment later.
    const args = (await wachtOp(() => existsSync(argsBestand) && readFileSync(argsBestand, 'utf8'), { wat: 'de argumenten van de browser' })).split('\n');
    assert.ok(args.includes(`--app=http://127.0.0.1:${record.port}/`), args.join(' '));
    assert.ok(args.includes(`--user-data-dir=${record.profiel}`), args.join(' '));
    assert.equal(JSON.parse(readFileSync(s.app.instance, 'utf8')).pid, record.pid, 'the record is left as it was');
  });

  test('a second start during a slow start-up opens its window on the first, also past a stale record of another user\'s server', async (t) => {
    // A run killed with kill -9 left its record; another user's server has its port now.
    const verouderd = async (s) => {
      const vreemd = await serverVanAndereGebruiker(t);
      const dood = spawnSync('true').pid;
      mkdirSync(s.app.data, { recursive: true, mode: 0o700 });
      writeFileSync(s.app.instance, JSON.stringify({ pid: dood, port: vreemd.port, profiel: join(s.app.data, 'profielen', `sessie-${dood}`) }));
      return vreemd;
    };
    const gevallen = [['no record yet', async () => null], ...(NIET_ALS_ROOT ? [] : [['a killed run\'s record', verouderd]])];
    await Promise.all(gevallen.map(async ([naam, vooraf]) => {
      const s = sessie(t);
      const vreemd = await vooraf(s);
      const eerste = await trageEersteStart(s, t);
      const argsBestand = join(s.runtime, 'browser-args');
      const tweede = starten(s, { FAKE_BROWSER: 'nooit', FAKE_BROWSER_ARGS: argsBestand }, MET_NEPBROWSER);
      const record = await eigenRecord(s, eerste.kind.pid);
      const einde = await tweede.klaar;
      assert.equal(einde.code, 0, `${naam}: ${einde.stderr}`);
      const args = (await wachtOp(() => existsSync(argsBestand) && readFileSync(argsBestand, 'utf8'), { wat: 'de argumenten van de browser' })).split('\n');
      assert.ok(args.includes(`--app=http://127.0.0.1:${record.port}/`), `${naam}: ${args.join(' ')}`);
      if (vreemd) assert.deepEqual(vreemd.verzoeken(), [], 'the other user\'s server was never asked');
    }));
  });

  test('a second start whose guard holder ends while it waits goes on as the instance', async (t) => {
    const s = sessie(t);
    // Without a fork, so that ending it lets go of the lock.
    const houder = spawn('flock', ['--no-fork', s.lock, 'sleep', '60'], { stdio: 'ignore' });
    t.after(() => houder.kill());
    await wachtOp(() => spawnSync('flock', ['--nonblock', s.lock, 'true']).status === 1, { wat: 'de vergrendeling' });
    // The record names a process of this user that listens on its port but does not answer with the page.
    let gevraagd = false;
    const luisteraar = createServer((req, res) => {
      gevraagd = true;
      res.writeHead(404).end();
    });
    await new Promise((r) => luisteraar.listen(0, '127.0.0.1', r));
    t.after(() => luisteraar.close());
    mkdirSync(s.app.data, { recursive: true, mode: 0o700 });
    writeFileSync(s.app.instance, JSON.stringify({ pid: process.pid, port: luisteraar.address().port, profiel: join(s.app.data, 'profielen', 'sessie-1') }));

    const tweede = starten(s, { VERHULZEN_GEEN_BROWSER: '1', VERHULZEN_LOOPTIJD: '60' });
    t.after(async () => {
      tweede.kind.kill('SIGTERM');
      await tweede.klaar;
    });
    await wachtOp(() => gevraagd, { wat: 'de poging van de tweede start' });
    houder.kill();
    const record = await eigenRecord(s, tweede.kind.pid);
    assert.equal((await haal(record.port, '/')).status, 200);
  });

  test('a record that names a profile outside the data folder\'s own counts as no running instance and changes nothing there', async (t) => {
    const buiten = (s) => join(s.runtime, 'elders');
    const gevallen = [
      (s) => join(buiten(s), 'sessie-1'),
      // Written out, not joined: join would take the ".." away before the program sees it.
      (s) => {
        const profielen = join(s.app.data, 'profielen');
        return `${profielen}/sessie-1/../${relative(profielen, buiten(s))}/sessie-1`;
      },
    ];
    await Promise.all(gevallen.map(async (profielVan) => {
      const s = sessie(t);
      const { record } = await eersteInstantie(s, t);
      mkdirSync(buiten(s));
      chmodSync(buiten(s), 0o755);
      const profiel = profielVan(s);
      writeFileSync(s.app.instance, JSON.stringify({ pid: record.pid, port: record.port, profiel }));
      const argsBestand = join(s.runtime, 'browser-args');
      const tweede = await starten(s, { FAKE_BROWSER: 'nooit', FAKE_BROWSER_ARGS: argsBestand }, MET_NEPBROWSER).klaar;
      assert.equal(tweede.code, 1, `${profiel}: ${tweede.stderr}`);
      assert.match(tweede.stderr, new RegExp(NOG_AAN_HET_STARTEN));
      assert.deepEqual(readdirSync(buiten(s)), [], `${profiel}: no folder made there`);
      assert.equal(statSync(buiten(s)).mode & 0o7777, 0o755, `${profiel}: its parent is not narrowed`);
      assert.equal(existsSync(argsBestand), false, `${profiel}: no browser was started`);
    }));
  });

  test('an instance that holds the guard but does not answer gets the message and status 1', async (t) => {
    const s = sessie(t);
    const eerste = await eersteInstantie(s, t);
    eerste.kind.kill('SIGSTOP');
    const begin = Date.now();
    const tweede = await starten(s).klaar;
    assert.equal(tweede.code, 1);
    assert.match(tweede.stderr, new RegExp(NIET_BEREIKBAAR));
    assert.ok(Date.now() - begin >= 10 * 1000, 'ten probes of a second each');
  });

  test('records that name no running instance are waited on as long as a start-up takes, then the message; a record of another shape is an error', async (t) => {
    const gevallen = [
      [null, true],
      ['', true],
      ['{"pid": 1, "po', true],
      ['geen json', true],
      ['{"pid": 1, "port": 0}', true],
      ['{"pid": 1, "port": 70000}', true],
      ['{"pid": 1, "port": "acht"}', true],
      // The port listens in a process of this user, but not in the one the record names.
      [async () => {
        const luisteraar = createServer(() => {});
        await new Promise((r) => luisteraar.listen(0, '127.0.0.1', r));
        t.after(() => { luisteraar.closeAllConnections(); luisteraar.close(); });
        return JSON.stringify({ pid: process.ppid, port: luisteraar.address().port });
      }, true],
      ['[1, 2, 3]', false],
      ['{"port": null}', false],
    ];
    await Promise.all(gevallen.map(async ([record, melding]) => {
      const s = sessie(t);
      await houdGuardVast(s, t);
      if (record !== null) {
        mkdirSync(s.app.data, { recursive: true });
        writeFileSync(s.app.instance, typeof record === 'function' ? await record() : record);
      }
      const begin = Date.now();
      const einde = await starten(s).klaar;
      assert.equal(einde.code, 1, `record ${record}`);
      assert.equal(einde.stderr.includes(NOG_AAN_HET_STARTEN), melding, `record ${record}: ${einde.stderr}`);
      assert.equal(einde.stderr.includes('Herstart de pc'), false, `record ${record}: ${einde.stderr}`);
      if (melding) assert.ok(Date.now() - begin >= 9900, `record ${record}: the wait of a start-up`);
    }));
  });

  test('without XDG_RUNTIME_DIR the guard is in the data folder: a /tmp folder that another user made first gives no second instance', { skip: NIET_ALS_ROOT }, async (t) => {
    const s = sessie(t);
    // Where the guard was once kept, made by nobody before the user's first start;
    // seen by both starts alone, through a mount point of the same name.
    const tmpMap = `/tmp/drovel-verhulzen-${process.getuid()}`;
    mkdirSync(tmpMap, { recursive: true, mode: 0o700 });
    const gekraakt = mkdtempSync(join(tmpdir(), 'verhulzen-gekraakt-'));
    t.after(() => rmSync(gekraakt, { recursive: true, force: true }));
    chmodSync(gekraakt, 0o755);
    chownSync(gekraakt, 65534, 65534);
    const metGekraakteMap = ['unshare', '-m', 'sh', '-c', 'mount --bind "$0" "$1" && mount --bind "$2" /usr/bin/chromium && shift 2 && exec "$@"', gekraakt, tmpMap, FAKE_BROWSER];
    const zonderRuntime = { XDG_RUNTIME_DIR: undefined };

    const eerste = starten(s, { ...zonderRuntime, VERHULZEN_GEEN_BROWSER: '1', VERHULZEN_LOOPTIJD: '60' }, metGekraakteMap);
    t.after(async () => {
      eerste.kind.kill('SIGTERM');
      await eerste.klaar;
    });
    const record = await eigenRecord(s, eerste.kind.pid);
    const argsBestand = join(s.runtime, 'browser-args');
    const tweede = await starten(s, { ...zonderRuntime, FAKE_BROWSER: 'nooit', FAKE_BROWSER_ARGS: argsBestand }, metGekraakteMap).klaar;
    assert.equal(tweede.code, 0, tweede.stderr);
    const args = (await wachtOp(() => existsSync(argsBestand) && readFileSync(argsBestand, 'utf8'), { wat: 'de argumenten van de browser' })).split('\n');
    assert.ok(args.includes(`--app=http://127.0.0.1:${record.port}/`), args.join(' '));
    assert.equal(JSON.parse(readFileSync(s.app.instance, 'utf8')).pid, eerste.kind.pid, 'one instance, and its record');
    assert.deepEqual(readdirSync(gekraakt), [], 'nothing of the program there');
  });

  test('an instance killed with SIGKILL leaves no guard: the next start serves as the instance', async (t) => {
    const s = sessie(t);
    const eerste = await eersteInstantie(s, t);
    eerste.kind.kill('SIGKILL');
    await eerste.klaar;
    const volgende = starten(s, { VERHULZEN_GEEN_BROWSER: '1', VERHULZEN_LOOPTIJD: '60' });
    t.after(async () => {
      volgende.kind.kill('SIGTERM');
      await volgende.klaar;
    });
    const record = await wachtOp(() => {
      try {
        const r = JSON.parse(readFileSync(s.app.instance, 'utf8'));
        return r.pid === volgende.kind.pid && r;
      } catch {
        return null;
      }
    }, { wat: 'het nieuwe instance.json' });
    assert.equal((await haal(record.port, '/')).status, 200);
  });
});
