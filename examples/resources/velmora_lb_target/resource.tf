resource "velmora_vpc" "api" {
  name       = "api"
  cidr_block = "10.32.0.0/16"
}

resource "velmora_target_group" "api" {
  name        = "api-http"
  vpc_id      = velmora_vpc.api.id
  port        = 8080
  target_type = "instance"
}

resource "velmora_instance" "api" {
  name          = "api-1"
  image_id      = "img-ubuntu-24-04-amd64"
  instance_type = "m1.small"
}

resource "velmora_lb_target" "example" {
  target_group_id = velmora_target_group.api.id
  target_id       = velmora_instance.api.id
  port            = 8080
}
