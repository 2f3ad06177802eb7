import { Fragment } from 'react';

/** A shortcut text drawn as raised key caps, one per "+"-separated key. */
export function ShortcutKeycaps({ shortcut, className = '' }: { shortcut: string; className?: string }) {
  const keys = shortcut.split('+').map((piece) => piece.trim());
  return (
    <div className={`my-4 flex select-none items-center justify-center gap-3 ${className}`}>
      {keys.map((key, i) => (
        <Fragment key={i}>
          {i > 0 && <span className="pb-1 text-2xl font-extrabold text-[#a1a1aa]">+</span>}
          <kbd
            className={`relative rounded-2xl border-2 border-[#d4d4d8] bg-gradient-to-b from-white via-[#fafafa] to-[#e4e4e7] py-4 font-mono text-xl font-black text-[#27272a] shadow-[0_10px_0_#cbd5e1,0_16px_22px_rgba(0,0,0,0.12)] [text-shadow:0_1px_1px_rgba(0,0,0,0.05)] ${
              key.toLowerCase() === 'space' ? 'px-12 sm:px-16' : 'px-6 sm:px-8'
            }`}
          >
            <span className="absolute inset-x-2 top-1 h-0.5 rounded-full bg-white/90" />
            {key}
          </kbd>
        </Fragment>
      ))}
    </div>
  );
}
