// The pet types the dashboard offers, and what a pet says when it is clicked.

export type PetType =
  | 'none'
  | 'cat-idle'
  | 'cat-dracula'
  | 'cat-box'
  | 'golden-barking'
  | 'sleep-dog'
  | 'jump-cat'
  | 'jumping'
  | 'frog-idle'
  | 'evil-box'
  | 'vampire-angry'
  | 'witch-flying'
  | 'bird-fly'
  | 'ballerina'
  | 'tralelo'
  | 'tung-tung';

export interface PetOption {
  type: PetType;
  name: string;
  description: string;
}

export const PET_OPTIONS: readonly PetOption[] = [
  { type: 'none', name: 'No Pet (Minimal)', description: 'Clean timer only, hide pet companion' },
  { type: 'cat-idle', name: 'Blushing Kitty', description: '10-frame wagging tail & blink' },
  { type: 'cat-dracula', name: 'Dracula Cat', description: '6-frame cape flutter' },
  { type: 'cat-box', name: 'Box Kitty', description: '4-frame cardboard peek' },
  { type: 'golden-barking', name: 'Golden Retriever', description: '11-frame happy barking doggo' },
  { type: 'sleep-dog', name: 'Sleepy Pup', description: '8-frame cozy sleeping dog' },
  { type: 'jump-cat', name: 'Leaping Cat', description: '13-frame jumping kitty' },
  { type: 'jumping', name: 'Bouncy Jumper', description: '11-frame energetic bouncy companion' },
  { type: 'frog-idle', name: 'Zen Frog', description: '4-frame chill breathing frog' },
  { type: 'evil-box', name: 'Mimic Chest', description: '12-frame monster box peek' },
  { type: 'vampire-angry', name: 'Vampire Lord', description: '9-frame fierce vampire' },
  { type: 'witch-flying', name: 'Flying Witch', description: '6-frame broomstick sorceress' },
  { type: 'bird-fly', name: 'Flutter Bird', description: '8-frame flying sky buddy' },
  { type: 'ballerina', name: 'Dancing Ballerina', description: 'Graceful animated pirouette' },
  { type: 'tralelo', name: 'Tralelo', description: 'Fun retro animated companion' },
  { type: 'tung-tung', name: 'Tung Tung', description: 'Playful animated character' },
];

export const PET_PHRASES: readonly string[] = [
  'Stay focused! (=^･ω･^=)',
  "You're doing great! ✨",
  'Purrrrr... 🐾',
  'Locked in! 🧠',
  'One step at a time! 🐱',
  'Proud of you! 💖',
];
