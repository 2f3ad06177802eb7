// Placeholder until the dashboard lands.
export function DashboardView() {
  return <div data-testid="dashboard-view-placeholder">Dashboard</div>;
}
