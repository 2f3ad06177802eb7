/** A saved background video or music address. */
export interface MediaPreset {
  id: string;
  name: string;
  url: string;
}

export type AudioSource = 'music' | 'video' | 'both';

/** The user's choices, stored whole under `vellisk_settings_v1`, fields in this order. */
export interface PomodoroSettings {
  focusDuration: number;
  shortBreakDuration: number;
  longBreakDuration: number;
  roundsBeforeLongBreak: number;
  autoStartBreaks: boolean;
  autoStartFocus: boolean;
  soundEnabled: boolean;
  soundVolume: number;
  videoUrl: string;
  videoMuted: boolean;
  videoVolume: number;
  videoDarkness: number;
  musicEnabled: boolean;
  musicUrl: string;
  musicVolume: number;
  musicMuted: boolean;
  audioSource: AudioSource;
  videoAudioEnabled: boolean;
  customVideos: MediaPreset[];
  customMusic: MediaPreset[];
  petType: string;
  customPetUrl: string;
  petScale: number;
  fontFamily: string;
  timerFontSize: number;
  letterSpacing: string;
  fontWeight: string;
  timerTextColor: string;
  focusColor: string;
  shortBreakColor: string;
  longBreakColor: string;
  globalShortcut: string;
  launchOnStartup: boolean;
  alwaysOnTop: boolean;
  widgetScale: number;
}

/** One stretch of focus in the study log under `vellisk_sessions_v2`. */
export interface SessionRecord {
  id: string;
  date: string;
  timestamp: number;
  mode: 'focus';
  durationMinutes: number;
}

export type TimerMode = 'focus' | 'shortBreak' | 'longBreak';

/** What every view gets from `usePomodoro`; the seconds left come from `useTimeLeft`. */
export interface PomodoroContextValue {
  settings: PomodoroSettings;
  updateSettings: (partial: Partial<PomodoroSettings>) => void;
  mode: TimerMode;
  isRunning: boolean;
  currentRound: number;
  totalCompletedSessions: number;
  sessions: SessionRecord[];
  toggleTimer: () => void;
  startTimer: () => void;
  pauseTimer: () => void;
  skipSession: () => void;
  resetTimer: () => void;
  refreshSessions: () => void;
  clearAllSessions: () => void;
}
