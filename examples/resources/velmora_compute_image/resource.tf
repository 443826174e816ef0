resource "velmora_volume" "base" {
  name          = "base-root"
  size_bytes    = 10737418240
  storage_class = "standard"
}

resource "velmora_compute_snapshot" "base" {
  name             = "base-root"
  source_volume_id = velmora_volume.base.id
}

resource "velmora_compute_image" "example" {
  name               = "base-2025"
  description        = "Hardened base image"
  source_snapshot_id = velmora_compute_snapshot.base.id
}
