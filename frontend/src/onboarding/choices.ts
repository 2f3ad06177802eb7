// The fixed choices the tour offers.

export interface ShortcutPreset {
  id: string;
  name: string;
  keys: string;
  category: 'popular' | 'mac';
}

export const ONBOARDING_SHORTCUTS: readonly ShortcutPreset[] = [
  { id: 'ctrl-space', name: 'Ctrl + Space', keys: 'Ctrl+Space', category: 'popular' },
  { id: 'alt-space', name: 'Alt + Space', keys: 'Alt+Space', category: 'popular' },
  { id: 'shift-space', name: 'Shift + Space', keys: 'Shift+Space', category: 'popular' },
  { id: 'ctrl-shift-space', name: 'Ctrl + Shift + Space', keys: 'Ctrl+Shift+Space', category: 'popular' },
  { id: 'f9', name: 'F9', keys: 'F9', category: 'popular' },
  { id: 'f10', name: 'F10', keys: 'F10', category: 'popular' },
  { id: 'f11', name: 'F11', keys: 'F11', category: 'popular' },
  { id: 'f12', name: 'F12', keys: 'F12', category: 'popular' },
  { id: 'cmd-space', name: 'Cmd + Space', keys: 'Cmd+Space', category: 'mac' },
  { id: 'cmd-shift-space', name: 'Cmd + Shift + Space', keys: 'Cmd+Shift+Space', category: 'mac' },
  { id: 'cmd-alt-space', name: 'Cmd + Option + Space', keys: 'Cmd+Alt+Space', category: 'mac' },
  { id: 'cmd-alt-p', name: 'Cmd + Option + P', keys: 'Cmd+Alt+P', category: 'mac' },
  { id: 'cmd-shift-1', name: 'Cmd + Shift + 1', keys: 'Cmd+Shift+1', category: 'mac' },
  { id: 'cmd-shift-2', name: 'Cmd + Shift + 2', keys: 'Cmd+Shift+2', category: 'mac' },
  { id: 'option-q', name: 'Option + Q', keys: 'Alt+Q', category: 'mac' },
  { id: 'option-x', name: 'Option + X', keys: 'Alt+X', category: 'mac' },
  { id: 'f13', name: 'F13 (mac)', keys: 'F13', category: 'mac' },
  { id: 'f14', name: 'F14 (mac)', keys: 'F14', category: 'mac' },
  { id: 'f15', name: 'F15 (mac)', keys: 'F15', category: 'mac' },
];

export interface CadencePreset {
  name: string;
  focus: number;
  sBreak: number;
  lBreak: number;
  rounds: number;
  desc: string;
}

export const CADENCE_PRESETS: readonly CadencePreset[] = [
  { name: 'Classic Pomodoro', focus: 25, sBreak: 5, lBreak: 15, rounds: 4, desc: 'Proven standard for balanced daily rhythm' },
  { name: 'Deep Work Sprint', focus: 45, sBreak: 10, lBreak: 20, rounds: 3, desc: 'Extended blocks for coding & complex problem solving' },
  { name: 'Ultradian Rhythm', focus: 50, sBreak: 10, lBreak: 30, rounds: 2, desc: 'Mirrors natural human 90-minute bio-focus cycles' },
  { name: 'Marathon Focus', focus: 60, sBreak: 15, lBreak: 30, rounds: 2, desc: 'For exam crunch sessions and intense research' },
];

export interface OnboardingPet {
  type: string;
  name: string;
  description: string;
}

export const ONBOARDING_PETS: readonly OnboardingPet[] = [
  { type: 'none', name: 'No Pet (Minimal)', description: 'Clean timer only' },
  { type: 'cat-idle', name: 'Blushing Kitty', description: 'Wagging tail & blink' },
  { type: 'golden-barking', name: 'Golden Retriever', description: 'Happy barking pup' },
  { type: 'sleep-dog', name: 'Sleepy Pup', description: 'Cozy sleeping dog' },
  { type: 'cat-box', name: 'Box Kitty', description: 'Cardboard peek cat' },
  { type: 'frog-idle', name: 'Zen Frog', description: 'Chill breathing frog' },
  { type: 'jump-cat', name: 'Leaping Cat', description: 'Playful jumping cat' },
  { type: 'jumping', name: 'Bouncy Jumper', description: 'Bouncy companion' },
  { type: 'cat-dracula', name: 'Dracula Cat', description: 'Cape flutter kitty' },
  { type: 'vampire-angry', name: 'Vampire Lord', description: 'Fierce little lord' },
  { type: 'witch-flying', name: 'Flying Witch', description: 'Broomstick sorceress' },
  { type: 'bird-fly', name: 'Flutter Bird', description: 'Flying sky buddy' },
  { type: 'ballerina', name: 'Dancing Ballerina', description: 'Graceful pirouette' },
  { type: 'tralelo', name: 'Tralelo', description: 'Fun retro companion' },
  { type: 'tung-tung', name: 'Tung Tung', description: 'Playful animated pal' },
];

/** Studies the tour cites. */
export const CITATIONS = {
  optimalStimulation: 'https://pubmed.ncbi.nlm.nih.gov/1180338/',
  behaviorModel: 'https://behaviormodel.org/',
  kawaii: 'https://doi.org/10.1371/journal.pone.0046362',
  workingMemory: 'https://doi.org/10.1016/S0079-7421(08)60452-1',
} as const;
