import { act, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { PET_PHRASES } from './catalog';
import { StudyPet, type StudyPetProps } from './StudyPet';

const picture = () => screen.getByRole('img', { name: 'Study Pet' });

describe('StudyPet drawing', () => {
  it('draws nothing for none', () => {
    const { container } = render(<StudyPet petType="none" />);
    expect(container).toBeEmptyDOMElement();
  });

  it.each<[string, Partial<StudyPetProps>, string]>([
    ['golden-barking', {}, 'sprite-golden-barking'],
    ['jumping', {}, 'sprite-jumping'],
    ['hamster', {}, 'sprite-cat-idle'],
    ['', {}, 'sprite-cat-idle'],
    ['custom', {}, 'sprite-cat-idle'],
    ['custom', { customUrl: '' }, 'sprite-cat-idle'],
    ['cat-idle', { customUrl: 'https://example.com/pet.png' }, 'sprite-cat-idle'],
  ])('draws %j with %j as the sprite %s', (petType, props, sprite) => {
    render(<StudyPet petType={petType} {...props} />);
    expect(picture().tagName).toBe('DIV');
    expect(picture()).toHaveClass(sprite, 'pixelated');
  });

  it('draws a custom pet from its address, and only as an image', () => {
    render(<StudyPet petType="custom" customUrl="https://example.com/pet.png" />);
    expect(picture().tagName).toBe('IMG');
    expect(picture()).toHaveAttribute('src', 'https://example.com/pet.png');
    expect(picture()).toHaveClass('pixelated', 'h-24', 'w-24', 'object-contain');
  });

  it.each<[string, boolean, string, string[], string[]]>([
    ['ballerina', false, '/assets/ballerina-idle.gif', ['h-[150px]', 'w-[150px]', 'translate-y-[30px]'], []],
    ['tralelo', false, '/assets/tralelo-idle.gif', ['h-[150px]', 'w-[150px]', 'translate-y-[30px]'], []],
    ['tung-tung', true, '/assets/tung-tung-idle.gif', ['h-24', 'w-24'], ['translate-y-[30px]']],
  ])('draws %s (noOffset %s) from its animated image', (petType, noOffset, src, has, hasNot) => {
    render(<StudyPet petType={petType} noOffset={noOffset} />);
    expect(picture()).toHaveAttribute('src', src);
    expect(picture()).toHaveClass('pixelated', ...has);
    hasNot.forEach((c) => expect(picture()).not.toHaveClass(c));
    expect(picture().parentElement).toHaveStyle({ transformOrigin: noOffset ? 'center' : 'bottom center' });
  });

  it('scales the picture from the bottom centre', () => {
    render(<StudyPet petType="sleep-dog" scale={1.5} />);
    expect(picture().parentElement).toHaveStyle({ transform: 'scale(1.5)', transformOrigin: 'bottom center' });
  });
});

describe('StudyPet clicks', () => {
  // A click leaves the hop's and the bubble's timers pending: real ones would fire after the file's
  // page has gone.
  beforeEach(() => {
    vi.useFakeTimers();
  });
  afterEach(() => {
    vi.useRealTimers();
    vi.restoreAllMocks();
  });

  const outer = () => picture().parentElement!.parentElement!;

  it('hops for 500 ms and keeps the bubble until 2.5 s after the first pending click', () => {
    const random = vi.spyOn(Math, 'random').mockReturnValueOnce(0).mockReturnValueOnce(0.99);
    const parentClick = vi.fn();
    render(
      <div onClick={parentClick}>
        <StudyPet petType="cat-box" />
      </div>,
    );

    fireEvent.click(outer());
    expect(screen.getByText(PET_PHRASES[0])).toBeInTheDocument();
    expect(outer()).toHaveClass('-translate-y-2');
    act(() => vi.advanceTimersByTime(500));
    expect(outer()).not.toHaveClass('-translate-y-2');

    act(() => vi.advanceTimersByTime(500));
    fireEvent.click(outer());
    expect(screen.getByText(PET_PHRASES[5])).toBeInTheDocument();
    expect(screen.queryByText(PET_PHRASES[0])).toBeNull();
    expect(outer()).toHaveClass('-translate-y-2');

    act(() => vi.advanceTimersByTime(1_499));
    expect(screen.getByText(PET_PHRASES[5])).toBeInTheDocument();
    act(() => vi.advanceTimersByTime(1));
    expect(screen.queryByText(PET_PHRASES[5])).toBeNull();
    expect(random).toHaveBeenCalledTimes(2);
    expect(parentClick).not.toHaveBeenCalled();
  });

  it.each([
    ['ballerina', '-top-3'],
    ['frog-idle', '-top-9'],
  ])('places the bubble of %s with %s', (petType, top) => {
    vi.spyOn(Math, 'random').mockReturnValue(0.5);
    render(<StudyPet petType={petType} />);
    fireEvent.click(outer());
    expect(screen.getByText(PET_PHRASES[3])).toHaveClass(top);
  });

  it('lets clicks pass through an inert pet', () => {
    const parentClick = vi.fn();
    render(
      <div onClick={parentClick}>
        <StudyPet petType="bird-fly" interactive={false} />
      </div>,
    );
    fireEvent.click(outer());
    expect(parentClick).toHaveBeenCalledOnce();
    expect(outer()).toHaveClass('pointer-events-none');
    expect(outer()).not.toHaveClass('cursor-pointer', '-translate-y-2');
    expect(outer().textContent).toBe('');
  });
});
