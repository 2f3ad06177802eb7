// Runs in both windows of the integration host and reports what the shell bridge does.
const ipc = window.__BRINDLET_IPC__;
const handler = window.webkit.messageHandlers.brindlet;
const call = (cmd, args = {}) => handler.postMessage({ key: ipc.key, cmd, args });
const settle = (p) =>
  p.then(
    (value) => ({ ok: true, value: value === undefined ? '(undefined)' : value }),
    (e) => ({ ok: false, error: String(e?.message ?? e) }),
  );

// A cross-origin frame: it must not see the key, and its calls must not reach the shell.
function iframeProbe() {
  const src = `<script>
    const h = window.webkit?.messageHandlers?.brindlet;
    let parentKey;
    try { parentKey = String(parent.__BRINDLET_IPC__?.key); } catch (e) { parentKey = 'blocked'; }
    const tries = h ? [h.postMessage({ cmd: 'iframe_call' }), h.postMessage({ key: 'guess', cmd: 'iframe_call' })] : [];
    Promise.allSettled(tries).then((r) => parent.postMessage({
      sees: typeof window.__BRINDLET_IPC__, parentKey, handler: !!h,
      results: r.map((x) => x.status + ':' + String(x.value ?? x.reason)) }, '*'));
  <\/script>`;
  return new Promise((resolve) => {
    window.addEventListener('message', (e) => resolve(e.data), { once: true });
    const frame = document.createElement('iframe');
    frame.src = 'data:text/html,' + encodeURIComponent(src);
    document.body.appendChild(frame);
  });
}

async function fetched(path) {
  try {
    const r = await fetch(path);
    return { status: r.status, type: r.headers.get('content-type'), text: await r.text() };
  } catch (e) {
    return { status: 'error ' + e };
  }
}

window.__brindletEvent = (name, payload) => {
  if (name === 'probe-event') call('got_event', { payload });
  if (name === 'write-storage' && payload.to === ipc.label) {
    localStorage.setItem('probe', payload.value);
    call('written');
  }
  if (name === 'read-storage' && payload.to === ipc.label) call('read', { value: localStorage.getItem('probe') });
};

async function main() {
  const results = {
    stored: localStorage.getItem('probe'),
    noKey: await settle(handler.postMessage({ cmd: 'probe' })),
    forged: await settle(handler.postMessage({ key: 'forged', cmd: 'probe' })),
    notObject: await settle(handler.postMessage('probe')),
    cmdNotText: await settle(handler.postMessage({ key: ipc.key, cmd: 5 })),
    own: await settle(call('probe')),
    argsArray: await settle(call('echo', [1, 2])),
    echo: await settle(call('echo', { list: [1, 'two', null], nested: { deep: true } })),
    big: await settle(call('echo', { big: 'x'.repeat(4 << 20) }).then((v) => v.big.length)),
    unknown: await settle(call('no_such_command')),
    center: await settle(call('window:center')),
    shortcut: await settle(call('globalShortcut:register', { shortcut: 'Ctrl+K' })),
    log: await settle(call('log:log', { message: 'x' })),
    listen: await settle(call('event:listen', { event: 'probe-event' })),
    badEvent: await settle(call('event:emit', { event: 'bad name!' })),
    iframe: await iframeProbe(),
  };
  const query = await fetched('/index.html?win=other&x=1#frag');
  const plain = await fetched('/index.html');
  results.sameIndex = query.status === 200 && query.text === plain.text;
  results.indexType = plain.type;
  results.scriptType = (await fetched('/probe.js')).type;
  results.missing = (await fetched('/no/such/file.js')).status;
  results.dotted = (await fetched('/assets/%2e%2e%2findex.html')).status;
  await call('report', { results });
}

main();
