resource "velmora_vpc" "frontend" {
  name       = "frontend"
  cidr_block = "10.37.0.0/16"
}

resource "velmora_subnet" "frontend" {
  name   = "frontend"
  vpc_id = velmora_vpc.frontend.id
}

resource "velmora_asg_launch_template" "frontend" {
  name = "frontend"
  version = {
    image_id      = "img-ubuntu-24-04-amd64"
    instance_type = "m1.small"
  }
}

resource "velmora_asg_auto_scaling_group" "example" {
  name               = "frontend"
  launch_template_id = velmora_asg_launch_template.frontend.id
  min_size           = 1
  max_size           = 6
  subnet_ids         = [velmora_subnet.frontend.id]
}
