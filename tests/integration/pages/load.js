// Fires bursts of shell calls without awaiting any, and reports the order their answers came in.
// The host sends the messages to cycle through; `keyed` ones get this page's key.
const ipc = window.__BRINDLET_IPC__;
const handler = window.webkit.messageHandlers.brindlet;
const call = (cmd, args = {}) => handler.postMessage({ key: ipc.key, cmd, args });

let plan;

async function burst(round) {
  const settled = [];
  const pending = [];
  const started = performance.now();
  for (let i = 0; i < plan.count; i++) {
    const { message, keyed } = plan.messages[i % plan.messages.length];
    const reply = handler.postMessage(keyed ? { ...message, key: ipc.key } : message);
    pending.push(
      reply.then(
        (value) => settled.push([i, true, value === undefined ? '(undefined)' : value]),
        (e) => settled.push([i, false, String(e?.message ?? e)]),
      ),
    );
  }
  await Promise.all(pending);
  await call('load_report', { round, ms: performance.now() - started, settled });
}

window.__brindletEvent = (name, payload) => {
  if (name === 'load-go') burst(payload.round);
};

call('load_plan').then((answer) => {
  plan = answer;
  burst(1);
});
