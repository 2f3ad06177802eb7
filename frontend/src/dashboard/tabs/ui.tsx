import { useId, type ReactNode } from 'react';

/** The look every settings panel of the dashboard shares. */
export const PANEL = 'flex flex-col gap-4 rounded-2xl border border-[#27272a] bg-[#18181b]/60 p-6';

export function TabHeader({ title, subtitle }: { title: string; subtitle: string }) {
  return (
    <div>
      <h2 className="text-lg font-bold text-white">{title}</h2>
      <p className="text-xs text-[#a1a1aa]">{subtitle}</p>
    </div>
  );
}

export function PanelHeading({ children }: { children: ReactNode }) {
  return <h3 className="text-sm font-semibold text-white">{children}</h3>;
}

/** A settings row: label over description on the left, the control on the right. */
export function SettingRow({
  label,
  description,
  htmlFor,
  children,
}: {
  label: string;
  description: string;
  htmlFor?: string;
  children: ReactNode;
}) {
  return (
    <div className="flex items-center justify-between gap-4 border-t border-[#27272a] pt-4 first:border-t-0 first:pt-0">
      <div className="flex flex-col">
        <label htmlFor={htmlFor} className="text-xs font-semibold text-[#e4e4e7]">
          {label}
        </label>
        <span className="text-[11px] text-[#a1a1aa]">{description}</span>
      </div>
      {children}
    </div>
  );
}

export function CheckRow({
  label,
  description,
  checked,
  onChange,
}: {
  label: string;
  description: string;
  checked: boolean;
  onChange: (checked: boolean) => void;
}) {
  const id = useId();
  return (
    <SettingRow label={label} description={description} htmlFor={id}>
      <input
        id={id}
        type="checkbox"
        checked={checked}
        onChange={(e) => onChange(e.target.checked)}
        className="h-4 w-4 shrink-0 cursor-pointer accent-white"
      />
    </SettingRow>
  );
}
