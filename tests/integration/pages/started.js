// Tells the integration host that a page of this view has started.
const ipc = window.__BRINDLET_IPC__;
window.webkit.messageHandlers.brindlet.postMessage({ key: ipc.key, cmd: 'started', args: {} });
