// The peer tables' form of an instant (tools/riseset_peer.mjs, tools/precise_peer.mjs): the
// universal time to the second and its date, "HH:MM:SS YYYY-MM-DD", or "-" for none.
export function clock(time) {
  if (!time) return "-";
  const d = time.date;
  return [d.getUTCHours(), d.getUTCMinutes(), d.getUTCSeconds()]
      .map((n) => String(n).padStart(2, "0")).join(":") +
      ` ${d.toISOString().slice(0, 10)}`;
}
