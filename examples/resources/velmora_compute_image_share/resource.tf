resource "velmora_volume" "shared" {
  name          = "shared-root"
  size_bytes    = 10737418240
  storage_class = "standard"
}

resource "velmora_compute_snapshot" "shared" {
  name             = "shared-root"
  source_volume_id = velmora_volume.shared.id
}

resource "velmora_compute_image" "shared" {
  name               = "shared-base"
  source_snapshot_id = velmora_compute_snapshot.shared.id
}

resource "velmora_compute_image_share" "example" {
  image_id    = velmora_compute_image.shared.id
  project_ids = ["p-analytics", "p-staging"]
}
