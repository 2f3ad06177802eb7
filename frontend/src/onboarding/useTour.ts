// The tour's state and every operation its steps call.
import { useCallback, useEffect, useRef, useState } from 'react';
import { usePomodoro } from '../engine/context';
import type { PomodoroSettings } from '../engine/types';
import type { MusicPreset, VideoPreset } from '../media/presets';
import type { CadencePreset } from './choices';
import { chooseFirstStep, FIRST_STEP, keepStep, storeCompletion } from './progress';
import { hideWidget, registerShortcut } from './shellCalls';
import { playUiSound } from './uiSounds';

export const VIDEO_AUDIO = '__video_audio__';
const DEFAULT_SHORTCUT = 'Ctrl+Space';
/** Steps before this one hide the widget; from it on the chosen shortcut may show it. */
const WIDGET_FREE_STEP = 10;
const CLOSING_STEP = 20;
const SOUNDSCAPE_STEP = 18;

const CLOSING_TICK_MS = 90;
const CLOSING_PHASE_MS = [900, 1900, 2900, 3900];
const COMPLETE_AFTER_LAST_PHASE_MS = 1000;

export interface TourOptions {
  forceStart: boolean;
  resumeAtStep?: number;
  onComplete: () => void;
}

function soundscapeSettings(choice: string): Partial<PomodoroSettings> {
  if (choice === VIDEO_AUDIO) {
    return { musicUrl: '', musicEnabled: false, musicMuted: true, videoAudioEnabled: true, videoMuted: false, audioSource: 'video' };
  }
  if (choice === '') {
    return { musicUrl: '', musicEnabled: false, musicMuted: true, videoAudioEnabled: false, videoMuted: true, audioSource: 'music' };
  }
  return { musicUrl: choice, musicEnabled: true, musicMuted: false, videoAudioEnabled: false, videoMuted: true, audioSource: 'music' };
}

export function useTour({ forceStart, resumeAtStep, onComplete }: TourOptions) {
  const { settings, updateSettings } = usePomodoro();
  const [step, setStep] = useState(() => chooseFirstStep(resumeAtStep, forceStart));
  const [studyHours, setStudyHours] = useState('1 - 2 hours / day');
  const [dailyGoal, setDailyGoal] = useState('2 - 3 hours / day');
  const [focusMinutes, setFocusMinutes] = useState(() => settings.focusDuration || 25);
  const [shortBreakMinutes, setShortBreakMinutes] = useState(() => settings.shortBreakDuration || 5);
  const [roundsPerSet, setRoundsPerSet] = useState(() => settings.roundsBeforeLongBreak || 4);
  const [chosenShortcut, setChosenShortcut] = useState(() => settings.globalShortcut || DEFAULT_SHORTCUT);
  const [petChoice, setPetChoice] = useState('none');
  const [videoChoice, setVideoChoice] = useState('');
  const [soundscapeChoice, setSoundscapeChoice] = useState('');
  const [auditionAddress, setAuditionAddress] = useState<string | null>(null);
  const [closingProgress, setClosingProgress] = useState(0);
  const [closingPhase, setClosingPhase] = useState(0);

  const onCompleteRef = useRef(onComplete);
  onCompleteRef.current = onComplete;

  const completeOnboarding = useCallback(() => {
    storeCompletion();
    onCompleteRef.current();
  }, []);

  useEffect(() => keepStep(step, forceStart), [step, forceStart]);

  useEffect(() => {
    if (step < WIDGET_FREE_STEP) hideWidget();
  }, [step]);

  useEffect(() => {
    if (step !== CLOSING_STEP) return;
    setClosingProgress(0);
    setClosingPhase(0);
    let progress = 0;
    const ticker = setInterval(() => {
      if (progress >= 100) {
        clearInterval(ticker);
        return;
      }
      progress += 2;
      setClosingProgress(progress);
    }, CLOSING_TICK_MS);
    const timers = CLOSING_PHASE_MS.map((at, i) => setTimeout(() => setClosingPhase(i + 1), at));
    timers.push(
      setTimeout(() => {
        timers.push(setTimeout(completeOnboarding, COMPLETE_AFTER_LAST_PHASE_MS));
      }, CLOSING_PHASE_MS[CLOSING_PHASE_MS.length - 1]),
    );
    return () => {
      clearInterval(ticker);
      timers.forEach(clearTimeout);
    };
  }, [step, completeOnboarding]);

  useEffect(() => {
    if (step === 7) playUiSound('celebrate');
    if (step === 13) playUiSound('companion');
  }, [step]);

  const goNext = (next: number) => {
    playUiSound('next');
    setStep(next);
  };

  const goBack = () => {
    playUiSound('next');
    if (step === SOUNDSCAPE_STEP) setAuditionAddress(null);
    setStep(Math.max(FIRST_STEP, step - 1));
  };

  const chooseStudyHours = (answer: string) => {
    playUiSound('select');
    setStudyHours(answer);
  };

  const chooseDailyGoal = (answer: string) => {
    playUiSound('select');
    setDailyGoal(answer);
  };

  const applyCadencePreset = (preset: CadencePreset) => {
    playUiSound('select');
    setFocusMinutes(preset.focus);
    setShortBreakMinutes(preset.sBreak);
    setRoundsPerSet(preset.rounds);
    updateSettings({
      focusDuration: preset.focus,
      shortBreakDuration: preset.sBreak,
      longBreakDuration: preset.lBreak,
      roundsBeforeLongBreak: preset.rounds,
    });
  };

  const chooseShortcut = (keys: string) => {
    playUiSound('select');
    const previous = settings.globalShortcut;
    setChosenShortcut(keys);
    updateSettings({ globalShortcut: keys });
    registerShortcut(previous, keys);
  };

  const selectPet = (type: string) => {
    playUiSound(type === 'none' ? 'select' : 'companion');
    setPetChoice(type);
    updateSettings({ petType: type });
  };

  const selectVideo = (video: VideoPreset) => {
    playUiSound('select');
    setVideoChoice(video.url);
    updateSettings({ videoUrl: video.url });
  };

  const selectSoundscape = (row: MusicPreset) => {
    playUiSound('select');
    if (row.isVideoAudio) {
      setSoundscapeChoice(VIDEO_AUDIO);
      return;
    }
    setSoundscapeChoice(row.url);
    if (row.url === '') setAuditionAddress(null);
  };

  const toggleAudition = (address: string) => {
    playUiSound('toggle');
    setAuditionAddress((current) => (current === address ? null : address));
  };

  const toggleRowAudition = (row: MusicPreset) => {
    if (!row.isVideoAudio) {
      toggleAudition(row.url);
      return;
    }
    if (videoChoice === '') return;
    playUiSound('toggle');
    setAuditionAddress((current) => (current === videoChoice ? null : videoChoice));
  };

  const confirmSoundscape = () => {
    setAuditionAddress(null);
    updateSettings(soundscapeSettings(soundscapeChoice));
    goNext(19);
  };

  return {
    step,
    studyHours,
    dailyGoal,
    focusMinutes,
    shortBreakMinutes,
    roundsPerSet,
    chosenShortcut,
    petChoice,
    videoChoice,
    soundscapeChoice,
    auditionAddress,
    closingProgress,
    closingPhase,
    goNext,
    goBack,
    chooseStudyHours,
    chooseDailyGoal,
    applyCadencePreset,
    chooseShortcut,
    selectPet,
    selectVideo,
    selectSoundscape,
    toggleAudition,
    toggleRowAudition,
    confirmSoundscape,
  };
}

export type Tour = ReturnType<typeof useTour>;
