resource "velmora_volume" "reports" {
  name          = "reports"
  size_bytes    = 10737418240
  storage_class = "standard"
}

resource "velmora_compute_snapshot" "example" {
  name             = "reports-nightly"
  source_volume_id = velmora_volume.reports.id
}
