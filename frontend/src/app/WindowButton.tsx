import { useEffect, useState, type ReactNode } from 'react';

/**
 * A title-bar window button whose hover look follows the pointer as the page sees it, not CSS
 * :hover: a window hidden under the pointer (its Close clicked) keeps :hover until the pointer
 * moves over it again, so it would show again looking hovered.
 */
export function WindowButton({
  title,
  onClick,
  className,
  idle,
  hovered,
  children,
}: {
  title: string;
  onClick: () => void;
  className: string;
  /** Classes while the pointer is elsewhere, and while it is over the button. */
  idle: string;
  hovered: string;
  children: ReactNode;
}) {
  const [over, setOver] = useState(false);
  useEffect(() => {
    const onVisibility = () => {
      if (document.visibilityState === 'hidden') setOver(false);
    };
    document.addEventListener('visibilitychange', onVisibility);
    return () => document.removeEventListener('visibilitychange', onVisibility);
  }, []);
  return (
    <button
      type="button"
      title={title}
      onClick={onClick}
      // The view may report one more move of the pointer as the window goes.
      onPointerMove={() => setOver(document.visibilityState === 'visible')}
      onPointerLeave={() => setOver(false)}
      className={`${className} ${over ? hovered : idle}`}
    >
      {children}
    </button>
  );
}
