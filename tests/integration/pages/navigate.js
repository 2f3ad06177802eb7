// Stays while the integration host tries to take its view to other addresses, and reports what its
// frames, new windows and a navigation to its own origin do.
const ipc = window.__BRINDLET_IPC__;
const call = (cmd, args = {}) => window.webkit.messageHandlers.brindlet.postMessage({ key: ipc.key, cmd, args });
window.__stillHere = true;

// A frame of another origin loads and then navigates itself; two ways of asking for a new window.
async function frames(base) {
  const reached = new Promise((resolve) =>
    window.addEventListener('message', (e) => e.data === 'frame-next' && resolve(true)),
  );
  const frame = document.createElement('iframe');
  frame.src = `${base}/frame.html`;
  document.body.appendChild(frame);
  const opened = window.open(`${base}/opened.html`);
  const link = Object.assign(document.createElement('a'), { href: `${base}/blank.html`, target: '_blank' });
  document.body.appendChild(link);
  link.click();
  await call('frames', { reached: await reached, opened: opened !== null });
}

window.__brindletEvent = (name, payload) => {
  if (payload.to !== ipc.label) return;
  if (name === 'nav-go') location.href = payload.uri;
  if (name === 'nav-frames') frames(payload.base);
  if (name === 'nav-own') location.search = `?win=${ipc.label}&again=1`;
};

call('nav_ready', { again: location.search.includes('again=1') });
