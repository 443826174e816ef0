resource "velmora_vpc" "backend" {
  name       = "backend"
  cidr_block = "10.30.0.0/16"
}

resource "velmora_target_group" "example" {
  name        = "backend-http"
  vpc_id      = velmora_vpc.backend.id
  port        = 8080
  target_type = "instance"
}
