// Placeholder until the widget view lands.
export function WidgetView() {
  return <div data-testid="widget-view-placeholder">Widget</div>;
}
