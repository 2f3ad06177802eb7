import type { ComponentPropsWithoutRef } from 'react';

/** The 20 px glass button of the widget's control columns; `title` is its tooltip and name. */
export function RoundButton({ className = '', ...props }: ComponentPropsWithoutRef<'button'> & { title: string }) {
  return (
    <button
      type="button"
      className={`flex h-5 w-5 cursor-pointer items-center justify-center rounded-full border border-white/30 bg-white/25 text-white shadow-[0_2px_8px_rgba(0,0,0,0.35)] backdrop-blur-md transition-transform duration-150 hover:scale-105 hover:bg-white/40 active:scale-95 ${className}`}
      {...props}
    />
  );
}
