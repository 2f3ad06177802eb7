import { useState, type MouseEvent } from 'react';
import { PET_PHRASES } from './catalog';
import './pets.css';

/** Types drawn from a sprite sheet; each has a `sprite-<type>` class in pets.css. */
const SPRITE_TYPES = new Set([
  'cat-idle',
  'cat-dracula',
  'cat-box',
  'golden-barking',
  'sleep-dog',
  'jump-cat',
  'jumping',
  'frog-idle',
  'evil-box',
  'vampire-angry',
  'witch-flying',
  'bird-fly',
]);

/** Types drawn from an animated GIF, which carries its own frame timing. */
const ANIMATED_IMAGES: Record<string, string> = {
  ballerina: '/assets/ballerina-idle.gif',
  tralelo: '/assets/tralelo-idle.gif',
  'tung-tung': '/assets/tung-tung-idle.gif',
};

const HOP_MS = 500;
const PHRASE_MS = 2_500;

export interface StudyPetProps {
  petType: string;
  customUrl?: string;
  isRunning?: boolean;
  isBreak?: boolean;
  scale?: number;
  className?: string;
  interactive?: boolean;
  noOffset?: boolean;
}

export function StudyPet({
  petType,
  customUrl,
  scale = 1,
  className = '',
  interactive = true,
  noOffset = false,
}: StudyPetProps) {
  const [hopping, setHopping] = useState(false);
  const [phrase, setPhrase] = useState<string | null>(null);

  if (petType === 'none') return null;

  // Earlier clicks' timers stay pending on purpose: the bubble leaves 2.5 s after the first of them.
  const onClick = (event: MouseEvent) => {
    event.stopPropagation();
    setHopping(true);
    setPhrase(PET_PHRASES[Math.floor(Math.random() * PET_PHRASES.length)]);
    setTimeout(() => setHopping(false), HOP_MS);
    setTimeout(() => setPhrase(null), PHRASE_MS);
  };

  const animated = ANIMATED_IMAGES[petType];
  let picture;
  if (petType === 'custom' && customUrl) {
    picture = (
      <img
        src={customUrl}
        alt="Study Pet"
        className="pixelated pointer-events-none h-24 w-24 object-contain drop-shadow-md"
      />
    );
  } else if (animated) {
    picture = (
      <img
        src={animated}
        alt="Study Pet"
        className={`pixelated pointer-events-none object-contain drop-shadow-[0_4px_8px_rgba(0,0,0,0.3)] ${
          noOffset ? 'h-24 w-24' : 'h-[150px] w-[150px] translate-y-[30px]'
        }`}
      />
    );
  } else {
    const sprite = SPRITE_TYPES.has(petType) ? petType : 'cat-idle';
    picture = (
      <div
        role="img"
        aria-label="Study Pet"
        className={`sprite-${sprite} pixelated drop-shadow-[0_4px_8px_rgba(0,0,0,0.3)]`}
      />
    );
  }

  return (
    <div
      className={`relative flex select-none flex-col items-center transition-transform duration-200 ease-in-out ${
        interactive ? 'cursor-pointer' : 'pointer-events-none'
      } ${hopping ? '-translate-y-2' : ''} ${className}`}
      onClick={interactive ? onClick : undefined}
    >
      {interactive && phrase && (
        <div
          className={`absolute left-1/2 z-30 -translate-x-1/2 whitespace-nowrap rounded-xl border border-[#10b981]/40 bg-[#0f172a]/95 px-3 py-1 text-[11px] font-medium text-[#6ee7b7] shadow-xl ${
            animated ? '-top-3' : '-top-9'
          }`}
        >
          {phrase}
          <div className="absolute -bottom-1 left-1/2 h-2 w-2 -translate-x-1/2 rotate-45 border-b border-r border-[#10b981]/40 bg-[#0f172a]" />
        </div>
      )}
      <div
        className={`flex items-center justify-center transition-transform duration-150 ease-in-out ${
          interactive ? '' : 'pointer-events-none'
        }`}
        style={{ transform: `scale(${scale})`, transformOrigin: noOffset ? 'center' : 'bottom center' }}
      >
        {picture}
      </div>
    </div>
  );
}
