import type { ViewName } from './startup';

const BUTTONS: { view: ViewName; label: string }[] = [
  { view: 'widget', label: 'Widget' },
  { view: 'onboarding', label: 'Onboarding' },
  { view: 'main', label: 'Dashboard' },
];

export function DevViewSwitcher({ view, onSelect }: { view: ViewName; onSelect: (view: ViewName) => void }) {
  return (
    <div className="fixed right-2 top-2 z-50 flex items-center gap-1 rounded-full border border-white/20 bg-[#0f172a]/90 p-1 text-xs shadow-2xl backdrop-blur-md">
      {BUTTONS.map((b) => (
        <button
          key={b.view}
          type="button"
          onClick={() => onSelect(b.view)}
          className={`rounded-full px-3 py-1 font-medium transition-all duration-150 ${
            view === b.view ? 'bg-[#007AFF] font-bold text-white' : 'text-[#cbd5e1] hover:text-white'
          }`}
        >
          {b.label}
        </button>
      ))}
    </div>
  );
}
