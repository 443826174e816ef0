resource "velmora_volume" "golden" {
  name          = "golden-root"
  size_bytes    = 10737418240
  storage_class = "standard"
}

resource "velmora_compute_snapshot" "golden" {
  name             = "golden-root"
  source_volume_id = velmora_volume.golden.id
}

resource "velmora_compute_image_from_snapshot" "example" {
  name               = "golden-base"
  source_snapshot_id = velmora_compute_snapshot.golden.id
  tags = {
    tier = "base"
  }
}
