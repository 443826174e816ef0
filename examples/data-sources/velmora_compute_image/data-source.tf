data "velmora_compute_image" "example" {
  id = "img-ubuntu-24-04-amd64"
}
